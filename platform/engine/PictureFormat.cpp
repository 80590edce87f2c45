/*
 * Finds a picture's format and size in its leading bytes without decoding any pixels. SniffPicture
 * chooses the PNG or JPEG reader by signature, and each reader answers NeedMore when the bytes
 * stop before the size. ReadPictureHeader turns that three-way answer into yes or no and adds the
 * pixel limit.
 */
#include <algorithm>
#include <array>

#include "platform/engine/PictureCodec.h"

namespace vornix {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Neither reader checks bounds: callers make sure that the bytes are there first.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
         std::uint32_t(b[at + 3]);
}
std::uint32_t BigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) << 8 | std::uint32_t(b[at + 1]);
}

// Compares only the length both have, so a short or empty input matches as far as it goes. Callers
// check the size to tell a full match from a partial one.
bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  const std::size_t n = std::min(bytes.size(), prefix.size());
  return std::equal(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin());
}

// The first chunk of a PNG is IHDR: length 13, then width and height.
SniffResult SniffPng(std::span<const std::uint8_t> b, PictureHeader& out) {
  // 8 bytes of signature, 4 of length, 4 of type and 4 each for width and height make 24.
  if (b.size() < 24) return SniffResult::NeedMore;
  if (BigEndian32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return SniffResult::NotAPicture;
  const std::uint32_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
  // Larger values would not fit the signed ints of the header.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return SniffResult::NotAPicture;
  out = {PictureFormat::Png, int(w), int(h)};
  return SniffResult::Found;
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 and CC (arithmetic
// coding tables) share the range but are not frames.
bool IsStartOfFrame(std::uint8_t m) {
  return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

// Walks the JPEG's segments by their lengths up to the frame header.
SniffResult SniffJpeg(std::span<const std::uint8_t> b, PictureHeader& out) {
  // Starts after the two bytes of the start marker, which the caller has checked.
  std::size_t at = 2;
  for (;;) {
    if (at >= b.size()) return SniffResult::NeedMore;
    if (b[at] != 0xff) return SniffResult::NotAPicture;
    while (at < b.size() && b[at] == 0xff) ++at;  // fill bytes
    if (at >= b.size()) return SniffResult::NeedMore;
    const std::uint8_t marker = b[at++];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x00)
      return SniffResult::NotAPicture;  // no frame before the image data or the end
    if (at + 2 > b.size()) return SniffResult::NeedMore;
    const std::uint32_t length = BigEndian16(b, at);
    // The length counts its own two bytes, so a smaller one is malformed, and a 0 would not move
    // the walk past this field.
    if (length < 2) return SniffResult::NotAPicture;
    if (IsStartOfFrame(marker)) {
      // Length (2), precision (1), height (2) and width (2) take 7 bytes; height comes before
      // width.
      if (at + 7 > b.size()) return SniffResult::NeedMore;
      const std::uint32_t h = BigEndian16(b, at + 3), w = BigEndian16(b, at + 5);
      if (w == 0 || h == 0) return SniffResult::NotAPicture;
      out = {PictureFormat::Jpeg, int(w), int(h)};
      return SniffResult::Found;
    }
    // Lands on the next marker: a length of 16 read at 4 leads to 20. A jump past the end becomes
    // NeedMore at the top of the loop.
    at += length;
  }
}

}  // namespace

SniffResult SniffPicture(std::span<const std::uint8_t> bytes, PictureHeader& out) {
  static constexpr std::array<std::uint8_t, 3> kJpegStart{0xff, 0xd8, 0xff};
  if (bytes.size() >= 3 && StartsWith(bytes, kJpegStart)) return SniffJpeg(bytes, out);
  if (StartsWith(bytes, kPngSignature)) {
    if (bytes.size() < kPngSignature.size()) return SniffResult::NeedMore;
    return SniffPng(bytes, out);
  }
  // One or two bytes may still grow into a JPEG. Empty input has already returned NeedMore from
  // the PNG branch.
  if (bytes.size() < 3 && (StartsWith(bytes, kJpegStart))) return SniffResult::NeedMore;
  return SniffResult::NotAPicture;
}

bool ReadPictureHeader(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, PictureHeader& out,
                       std::string& error) {
  // An incomplete header is refused here too, unlike in SniffPicture.
  if (SniffPicture(bytes, out) != SniffResult::Found) {
    error = "neither a PNG nor a JPEG";
    return false;
  }
  // Multiplied in 64 bits, since 70000 x 70000 is 4.9 billion, beyond a 32-bit int. A picture of
  // exactly the limit passes.
  if (std::int64_t(out.width) * out.height > maxPixels) {
    error = "the picture has more than " + std::to_string(maxPixels) + " pixels";
    return false;
  }
  return true;
}

}  // namespace vornix
