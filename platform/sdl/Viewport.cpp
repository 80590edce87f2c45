/*
 * Computes the uniform scale and bar offsets that ToOutput and ToScreen share.
 */
#include "platform/sdl/Viewport.h"

#include <algorithm>
#include <cmath>

namespace vornix {

Viewport Viewport::Fit(int screenWidth, int screenHeight, int outputWidth, int outputHeight) {
  // The default scale of 1 keeps ToScreen from dividing by zero.
  if (screenWidth <= 0 || screenHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  // The tighter axis decides: 100x100 in 300x200 gives scale 2, x 50, y 0.
  float scale = std::min(float(outputWidth) / float(screenWidth), float(outputHeight) / float(screenHeight));
  // Whole-pixel bars keep the picture's edges sharp.
  float x = std::floor((float(outputWidth) - float(screenWidth) * scale) * 0.5f);
  float y = std::floor((float(outputHeight) - float(screenHeight) * scale) * 0.5f);
  return {x, y, scale};
}

}  // namespace vornix
