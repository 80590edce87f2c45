#pragma once
// Downloaded pictures through SDL_image, read from memory.
#include "platform/engine/PictureCodec.h"

namespace vornix {

class SdlPictureCodec : public PictureCodec {
 public:
  // The quality of a JPEG written without one being asked for.
  static constexpr int kJpegQuality = 75;

  std::optional<DecodedPicture> Decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                       std::string& error) override;
  std::vector<std::uint8_t> EncodePng(const DecodedPicture& picture) override;
  std::vector<std::uint8_t> EncodeJpeg(const DecodedPicture& picture) override;
};

}  // namespace vornix
