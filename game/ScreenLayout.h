#pragma once
// The 640 x 1136 design space fitted into the safe area, and where the play screen's
// boxes go in it: the header band under the top of the design space, then the panel,
// stat and button boxes spread with four equal gaps down to the banner above the
// bottom of the safe area.
#include "platform/engine/Math.h"

namespace vornix {

inline constexpr float kDesignWidth = 640;
inline constexpr float kDesignHeight = 1136;
// The design space's top edge is this far above the safe area's centre.
inline constexpr float kDesignHalfHeight = kDesignHeight / 2;
inline constexpr float kHeaderBand = 290;  // the header band under the top
inline constexpr float kPanelBoxHeight = 510;
inline constexpr float kStatBoxHeight = 90;
inline constexpr float kButtonBoxHeight = 93;

// The screen metrics of the design space, in design units.
struct ScreenMetrics {
  Vec2 winSize, safeSize, safePosition;
  float bannerHeight = 0;
};

struct BoxLayout {
  float top = 0;  // top edge of the machine picture
  float S = 0;    // height of the machine picture as placed
  float l = 0;    // each of the four gaps; negative when the boxes overlap
  float Y0 = 0;   // lower edge of the header band
  Vec3 panelBox, statBox, buttonBox;
};

// `halfPictureHeight` is how far the machine picture's top is above the safe area's
// centre: half the picture's height, which is the design space's half height.
// Single precision, left to right, as the layout's figures are given.
BoxLayout LayOutBoxes(const ScreenMetrics& metrics, float halfPictureHeight);

}  // namespace vornix
