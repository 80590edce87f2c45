// The cross-promotion endpoint's answer and the picture check on any bytes. The input
// is an answer body, then after the first NUL byte (if any) a picture file. An answer
// that is taken has a picture address; its cache name is plain or not used. The picture
// check reads a header from a file's first bytes: a shorter prefix never contradicts
// what the whole file shows, and a decoded picture is within the pixel cap and the
// size its header gave.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/PictureCodec.h"
#include "platform/files/CacheFolder.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "services/banner/CrossPromotion.h"

namespace {

// Small, so that a decode stays quick; the checks are the same at any cap.
constexpr std::int64_t kMaxPixels = 256 * 256;

void CheckAnswer(const std::string& body) {
  const auto answer = vornix::CrossPromotion::ParseAnswer(body);
  if (!answer) return;
  if (answer->imageUrl.empty() || body.find(answer->imageUrl) != 0) __builtin_trap();
  const std::string name(vornix::CrossPromotion::LastSegment(answer->imageUrl));
  if (name.find('/') != std::string::npos) __builtin_trap();
  const vornix::CacheFolder cache("/cache-root");
  if (const auto path = cache.PathOf(name)) {
    if (!vornix::CacheFolder::IsPlainName(name) || path->parent_path() != "/cache-root") __builtin_trap();
  }
}

bool SameHeader(const vornix::PictureHeader& a, const vornix::PictureHeader& b) {
  return a.format == b.format && a.width == b.width && a.height == b.height;
}

void CheckPicture(std::span<const std::uint8_t> bytes) {
  vornix::PictureHeader whole{};
  const auto result = vornix::SniffPicture(bytes, whole);
  for (std::size_t n = 0; n < std::min<std::size_t>(bytes.size(), 96); ++n) {
    vornix::PictureHeader part{};
    const auto partResult = vornix::SniffPicture(bytes.first(n), part);
    if (partResult == vornix::SniffResult::NeedMore) continue;
    if (partResult != result) __builtin_trap();
    if (result == vornix::SniffResult::Found && !SameHeader(part, whole)) __builtin_trap();
  }
  if (result == vornix::SniffResult::Found && (whole.width <= 0 || whole.height <= 0)) __builtin_trap();

  static vornix::SdlPictureCodec codec;
  std::string error;
  const auto picture = codec.Decode(bytes, kMaxPixels, error);
  if (!picture) {
    if (error.empty()) __builtin_trap();
    return;
  }
  if (result != vornix::SniffResult::Found || picture->width != whole.width ||
      picture->height != whole.height || std::int64_t(picture->width) * picture->height > kMaxPixels ||
      picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4)
    __builtin_trap();
}

}  // namespace

// SDL keeps a small allocation for the life of the process the first time it records
// an error (its per-thread error buffer); the leak check of one input would blame it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto nul = std::find(input.begin(), input.end(), std::uint8_t(0));
  CheckAnswer(std::string(input.begin(), nul));
  if (nul != input.end()) CheckPicture(input.subspan(std::size_t(nul - input.begin()) + 1));
  return 0;
}
