/*
 * Checks that the pixel buffer covers the picture, then has libpng write the PNG into a byte
 * vector through callbacks. An error inside libpng goes to Fail, which stores the message and
 * jumps back into EncodePng, where the structures are released and an empty vector is returned.
 * WritePngFile encodes fully in memory before it opens the file, so a failed encode leaves an
 * existing file untouched.
 */
#include "platform/sdl/PngEncoder.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vornix {
namespace {

constexpr int kMaxSide = 1 << 16;

// Borrowed pointers to EncodePng's result and the caller's error string. libpng gets the same Sink
// for errors and for output.
struct Sink {
  std::vector<std::uint8_t>* out;
  std::string* error;
};

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + size);
}

// Nothing is buffered outside the vector. The function must still be passed, as libpng replaces a
// null flush with its default, which treats the io pointer as a FILE.
void Flush(png_structp) {}

// libpng reports errors by calling this, which must not return.
void Fail(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  *sink->error = message ? message : "libpng failed";
  png_longjmp(png, 1);
}

// Replaces libpng's default warning output; encoding goes on after a warning.
void Warn(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngPixels& pixels, const PngSettings& settings,
                                    std::string& error) {
  const int width = pixels.width, height = pixels.height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "cannot encode a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return {};
  }
  const size_t row = size_t(width) * 4;
  const size_t stride = pixels.stride ? pixels.stride : row;
  // The last row needs no padding after it. With width 10, height 3 and stride 48, the least is 2
  // * 48 + 40 = 136 bytes.
  if (stride < row || pixels.bytes.size() < stride * size_t(height - 1) + row) {
    error = "the pixels do not fill the picture";
    return {};
  }
  std::vector<std::uint8_t> out;
  Sink sink{&out, &error};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, Fail, Warn);
  if (!png) {
    error = "cannot start libpng";
    return {};
  }
  png_infop info = png_create_info_struct(png);
  // Only plain values live across the jump: everything below is set up before it.
  if (!info || setjmp(png_jmpbuf(png))) {
    // After a jump Fail has already written the reason, so it is set here just for the missing
    // info structure.
    if (!info) error = "cannot start libpng";
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &sink, Append, Flush);
  png_set_compression_level(png, settings.zlibLevel);
  if (settings.fastFilter) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // libpng swaps red and blue as it writes each row; the caller's pixels stay unchanged.
  if (pixels.bgra) png_set_bgr(png);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels.bytes.data() + size_t(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WritePngFile(const std::string& file, const PngPixels& pixels, const PngSettings& settings,
                  std::string& error) {
  std::string reason;
  std::vector<std::uint8_t> bytes = EncodePng(pixels, settings, reason);
  // A finished PNG has at least its signature, so no bytes means failure.
  if (bytes.empty()) {
    error = "cannot encode the PNG: " + reason;
    return false;
  }
  // Only a plain file this writes is removed when cut short: a device (/dev/full) or a
  // link named as the output stays what it was.
  std::error_code ignored;
  // Must be asked before the open below, which creates a missing file. symlink_status looks at the
  // link itself, not at its target.
  const auto before = std::filesystem::symlink_status(file, ignored).type();
  const bool isOurs =
      before == std::filesystem::file_type::not_found || before == std::filesystem::file_type::regular;
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) {
    error = std::strerror(errno);
    return false;
  }
  stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so a full disk can show up here and be caught by the
  // test below.
  stream.close();
  if (!stream) {
    error = std::strerror(errno);
    if (isOurs) std::filesystem::remove(file, ignored);
    return false;
  }
  return true;
}

}  // namespace vornix
