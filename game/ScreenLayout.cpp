/*
 * Finds the shared gap first, then stacks the box centres downwards from the header band.
 */
#include "game/ScreenLayout.h"

namespace vornix {

BoxLayout LayOutBoxes(const ScreenMetrics& m, float halfPictureHeight) {
  BoxLayout b;
  const float safeCentre = m.winSize.y * 0.5f + m.safePosition.y;  // above the screen's bottom
  b.S = safeCentre + halfPictureHeight;
  // With a 640 x 1136 safe area filling the window and a banner of 100, 53 units remain, so each
  // gap is 13.25.
  b.l = (b.S - kHeaderBand - m.bannerHeight - (safeCentre - m.safeSize.y * 0.5f) - kPanelBoxHeight -
         kStatBoxHeight - kButtonBoxHeight) *
        0.25f;
  b.top = m.safePosition.y + halfPictureHeight;
  b.Y0 = b.top - kHeaderBand;
  b.panelBox = {-1, b.Y0 - b.l - kPanelBoxHeight * 0.5f, 0};
  b.statBox = {0, b.Y0 - 2 * b.l - kPanelBoxHeight - kStatBoxHeight * 0.5f, 0};
  b.buttonBox = {0, b.Y0 - 3 * b.l - kPanelBoxHeight - kStatBoxHeight - kButtonBoxHeight * 0.5f, 0};
  return b;
}

}  // namespace vornix
