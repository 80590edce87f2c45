#pragma once
// Decoding and encoding of downloaded pictures. Only PNG and JPEG are read, told
// apart by their signature, never by a file name; a picture larger than the pixel
// limit is refused from its header, before any memory is spent on it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vornix {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
  PictureFormat format;
  int width = 0, height = 0;
};

enum class SniffResult { NeedMore, NotAPicture, Found };

// Reads the format and the size from the first bytes of a file. NeedMore while the
// header is not complete yet, so a download can be judged while it arrives.
SniffResult SniffPicture(std::span<const std::uint8_t> bytes, PictureHeader& out);

// RGBA pixels, 8 bits a channel, rows from the top.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Shrinks a picture larger than `maxWidth` x `maxHeight` to fit, keeping its shape
// (the pixels a screen can show of it); a picture that fits is left as it is.
void ShrinkToFit(DecodedPicture& picture, int maxWidth, int maxHeight);

class PictureCodec {
 public:
  virtual ~PictureCodec() = default;
  // Nothing, with a reason, for anything that is not a whole PNG or JPEG of at most
  // `maxPixels` pixels.
  virtual std::optional<DecodedPicture> Decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                               std::string& error) = 0;
  // Empty when the picture cannot be encoded.
  virtual std::vector<std::uint8_t> EncodePng(const DecodedPicture& picture) = 0;
  virtual std::vector<std::uint8_t> EncodeJpeg(const DecodedPicture& picture) = 0;
};

}  // namespace vornix
