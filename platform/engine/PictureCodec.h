#pragma once
// Decoding and encoding of downloaded pictures. Only PNG and JPEG are read, told
// apart by their signature, never by a file name; a picture larger than the pixel
// limit is refused from its header, before any memory is spent on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/BackgroundWork.h"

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

// The header of a picture that may be decoded: false, with the reason, for anything
// that is not a PNG or JPEG of at most `maxPixels` pixels.
bool ReadPictureHeader(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, PictureHeader& out,
                       std::string& error);

// RGBA pixels, 8 bits a channel, rows from the top.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Shrinks a picture larger than `maxWidth` x `maxHeight` to fit, keeping its shape
// (the pixels a screen can show of it); a picture that fits is left as it is.
void ShrinkToFit(DecodedPicture& picture, int maxWidth, int maxHeight);
// The size ShrinkToFit makes of a picture of `width` x `height`.
void FittedSize(int& width, int& height, int maxWidth, int maxHeight);

// Downloaded bytes on their way to the screen: decoded, kept at their own size
// (encoded as `keepAs`, handed to `keep`, which may run away from the main thread),
// and shrunk to fit `maxWidth` x `maxHeight`.
struct PictureOrder {
  std::vector<std::uint8_t> bytes;
  std::int64_t maxPixels = 0;
  int maxWidth = 0, maxHeight = 0;
  std::optional<PictureFormat> keepAs;  // nothing is kept without it
  std::function<bool(const std::vector<std::uint8_t>& encoded)> keep;
};

struct PreparedPicture {
  std::optional<DecodedPicture> picture;  // shrunk to fit; empty with `error`
  int nativeWidth = 0, nativeHeight = 0;  // the picture's own size
  std::string error;
  bool isKept = false;  // `keep` took the encoded picture
};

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

  // The whole order away from the main thread; `out` holds the result once the job is
  // done. Here one job of `work`: Decode, the encoder, ShrinkToFit. A codec with an
  // asynchronous decoder of its own (the browser's) may do it there instead.
  virtual std::shared_ptr<const BackgroundJob> Prepare(BackgroundWork& work, PictureOrder order,
                                                       std::shared_ptr<PreparedPicture> out);
};

inline std::shared_ptr<const BackgroundJob> PictureCodec::Prepare(BackgroundWork& work, PictureOrder order,
                                                                  std::shared_ptr<PreparedPicture> out) {
  // The work owns copies of all it uses; the codec outlives it.
  return work.Start([this, order = std::move(order), out = std::move(out)] {
    out->picture = Decode(order.bytes, order.maxPixels, out->error);
    if (!out->picture) return;
    out->nativeWidth = out->picture->width;
    out->nativeHeight = out->picture->height;
    if (order.keepAs && order.keep) {
      const auto encoded =
          *order.keepAs == PictureFormat::Png ? EncodePng(*out->picture) : EncodeJpeg(*out->picture);
      out->isKept = !encoded.empty() && order.keep(encoded);
    }
    ShrinkToFit(*out->picture, order.maxWidth, order.maxHeight);
  });
}

}  // namespace vornix
