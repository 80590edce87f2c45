#pragma once
// What the device tells about its screen, and the orthographic camera that maps
// pixels to design units.
#include "platform/engine/Math.h"

namespace vornix {

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, lower-left origin
};

struct Screen {
  int width = 1080, height = 1920;  // pixels
  float dpi = 480;
  SafeArea safeArea{0, 0, 1080, 1920};
};

struct Camera {
  float orthographicSize = 960;  // half of the visible height in scene units

  float UnitsPerPixel(const Screen& screen) const {
    return screen.height > 0 ? orthographicSize * 2 / float(screen.height) : 1.f;
  }
  // Pixel position (top-left origin, y down) to design units (centre origin, y up).
  Vec2 ScreenToWorld(const Screen& screen, Vec2 pixel) const {
    float a = UnitsPerPixel(screen);
    return {(pixel.x - screen.width * 0.5f) * a, (screen.height * 0.5f - pixel.y) * a};
  }
  Vec2 WorldToScreen(const Screen& screen, Vec2 world) const {
    float a = UnitsPerPixel(screen);
    return {world.x / a + screen.width * 0.5f, screen.height * 0.5f - world.y / a};
  }
};

}  // namespace vornix
