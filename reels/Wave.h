#pragma once
// The triangle wave the highlights pulse with: rises from 0 to `length` as x goes from
// 0 to `length`, falls back to 0 at 2 × `length`, then repeats. Single precision, as
// the pulses are tuned in it.
#include <algorithm>
#include <cmath>

namespace vornix {

inline float Tri(float x, float length) {
  const float period = length * 2.0f;
  const float r = std::clamp(x - std::floor(x / period) * period, 0.0f, period);
  return length - std::fabs(r - length);
}

}  // namespace vornix
