#pragma once
// Where the game's screen sits in the output: the world measures its screen once,
// so a window resized later shows the same picture scaled to fit, centred between
// bars (letterbox). Pointer positions are mapped back through the same fit.
#include "platform/engine/Math.h"

namespace vornix {

struct Viewport {
  float x = 0, y = 0;  // output pixels of the screen's top-left corner
  float scale = 1;     // output pixels per screen pixel

  // The largest centred fit of a screen of the given size into an output.
  static Viewport Fit(int screenWidth, int screenHeight, int outputWidth, int outputHeight);

  Vec2 ToOutput(Vec2 screenPixel) const { return {x + screenPixel.x * scale, y + screenPixel.y * scale}; }
  Vec2 ToScreen(Vec2 outputPixel) const { return {(outputPixel.x - x) / scale, (outputPixel.y - y) / scale}; }
};

}  // namespace vornix
