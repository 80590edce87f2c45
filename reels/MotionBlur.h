#pragma once
// When a reel's symbols are drawn blurred. Blurred pictures ("Images/item_N_blur") are
// made at build time from the sharp ones, smeared over the distance a cell moves in
// one 60 Hz frame at full speed. A reel blurs its cells fully while it runs near full
// speed and cross-fades to the sharp cells as it slows or nears its stop: the reel
// still runs at about 2290 units a second when it lands, so the last stretch before
// the stop counts as slowing, and the symbol that lands is always sharp.
#include <algorithm>
#include <limits>
#include <string>

namespace vornix {

struct MotionBlur {
  // Reel speeds (units per second) from which blur fades in and at which it is full:
  // half and three quarters of full speed.
  static constexpr float kFromSpeed = 1333.3334f;
  static constexpr float kFullSpeed = 2000.0f;
  // Travel left to the stop (reel units) within which the cells are sharp, and beyond
  // which they may be fully blurred: one pitch, and two and a half.
  static constexpr float kSharpWithin = 80.0f;
  static constexpr float kBlurBeyond = 200.0f;
  static constexpr float kNoStop = std::numeric_limits<float>::infinity();

  // The smear of the blurred pictures: how far a cell moves in one 60 Hz frame at full
  // speed, where a pitch of 80 units takes seven steps of 0.005 s (38.1 reel units),
  // in the symbol picture's own units (cells are drawn at 0.95): about 40.1.
  static constexpr float kPitch = 80.0f;
  static constexpr float kCellScale = 0.95f;
  static constexpr float kSmear = kPitch / (7 * 0.005f) / 60.0f / kCellScale;

  // The share of the blurred picture, 0 (sharp) to 1.
  static float Share(float speed, float travelLeft) {
    const float bySpeed = std::clamp((speed - kFromSpeed) / (kFullSpeed - kFromSpeed), 0.0f, 1.0f);
    const float byStop = std::clamp((travelLeft - kSharpWithin) / (kBlurBeyond - kSharpWithin), 0.0f, 1.0f);
    return bySpeed * byStop;
  }

  // The blurred picture of a symbol; the blank has none.
  static std::string PicturePath(int type) {
    return type == 0 ? std::string() : "Images/item_" + std::to_string(type) + "_blur";
  }
};

}  // namespace vornix
