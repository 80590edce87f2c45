/*
 * Turns PNG and JPEG bytes into tightly packed RGBA pixels and back. Decoding checks the header
 * first, then lets SDL_image decode, and converts whatever pixel format comes out. JPEG encoding
 * wraps the caller's pixels in a surface and has SDL_image write to a stream that fills a vector,
 * while PNG goes to the project's own encoder.
 */
#include "platform/sdl/SdlPictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/sdl/PngEncoder.h"

namespace vornix {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An SDL stream that appends everything written to it to a byte vector.
SDL_RWops* OpenVectorWriter(std::vector<std::uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  // The stream only borrows the vector, which must stay alive and in place until the stream is
  // closed.
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return Sint64(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    auto* v = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    return whence == RW_SEEK_SET ? 0 : Sint64(v->size());  // writers here only append
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* v = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The length is in bytes, size times count, but SDL expects the number of objects written as
    // the result.
    v->insert(v->end(), p, p + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

SurfacePtr SurfaceOf(const DecodedPicture& picture) {
  // Refuses a buffer shorter than its dimensions claim, as SDL would read past its end. The
  // surface made below copies nothing, so the picture must outlive it.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < std::size_t(picture.width) * std::size_t(picture.height) * 4)
    return nullptr;
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()),
                                                       picture.width, picture.height, 32, picture.width * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

std::optional<DecodedPicture> SdlPictureCodec::Decode(std::span<const std::uint8_t> bytes,
                                                      std::int64_t maxPixels, std::string& error) {
  PictureHeader header{};
  // The pixel limit is applied to the header, before SDL_image allocates anything for the full
  // picture.
  if (!ReadPictureHeader(bytes, maxPixels, header, error)) return std::nullopt;
  // SDL_RWFromConstMem takes its length as an int, and a larger size would not survive the cast.
  if (bytes.size() > std::size_t(SDL_MAX_SINT32)) {
    error = "the picture is too large";
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // The format is the one the signature showed; SDL_image tries no other.
  SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, header.format == PictureFormat::Png ? "PNG" : "JPG"));
  if (!loaded) {
    error = std::string("the picture does not decode: ") + IMG_GetError();
    return std::nullopt;
  }
  // The limit was checked against the header's size, so a picture that decodes to another one is
  // refused.
  if (loaded->w != header.width || loaded->h != header.height) {
    error = "the decoded size differs from the header";
    return std::nullopt;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = SDL_GetError();
    return std::nullopt;
  }
  DecodedPicture out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  // Copied row by row because a surface's pitch may exceed width * 4, while the result has no
  // padding: row 2 of a picture 10 wide starts at byte 80.
  for (int row = 0; row < out.height; ++row)
    std::memcpy(&out.rgba[std::size_t(row) * std::size_t(out.width) * 4],
                pixels + std::size_t(row) * rgba->pitch, std::size_t(out.width) * 4);
  return out;
}

std::vector<std::uint8_t> SdlPictureCodec::EncodePng(const DecodedPicture& picture) {
  std::string ignored;
  return vornix::EncodePng({picture.width, picture.height, picture.rgba}, PngSettings{}, ignored);
}

std::vector<std::uint8_t> SdlPictureCodec::EncodeJpeg(const DecodedPicture& picture) {
  std::vector<std::uint8_t> out;
  SurfacePtr surface = SurfaceOf(picture);
  SDL_RWops* rw = surface ? OpenVectorWriter(out) : nullptr;
  // The 1 hands the stream over to SDL_image to close. A failed save returns an empty vector,
  // dropping any bytes already written.
  if (!rw || IMG_SaveJPG_RW(surface.get(), rw, 1, kJpegQuality) != 0) return {};
  return out;
}

}  // namespace vornix
