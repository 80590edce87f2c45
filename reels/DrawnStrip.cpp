#include "reels/DrawnStrip.h"

#include <algorithm>

namespace vornix {

void DrawnStrip::Step(float moved) {
  constexpr int n = kWindowSteps + 1;
  _newest = (_newest + n - 1) % n;
  if (_moves[size_t(_newest)] != 0) --_moving;
  _moves[size_t(_newest)] = moved;
  if (moved != 0) ++_moving;
}

float DrawnStrip::Offset(float fraction) const {
  if (_moving == 0) return 0;
  constexpr int n = kWindowSteps + 1;
  // Time in steps from the last step (0); the path runs through the strip's place at
  // each step, relative to where it is now. Drawing is one step behind, at
  // `fraction` between the last two steps, and averages the path over the window
  // that ends there.
  const double hi = double(std::clamp(fraction, 0.0f, 1.0f)) - 1.0;
  const double lo = hi - kWindowSteps;
  double area = 0;
  double later = 0;  // the place at step -j
  for (int j = 0; j < n; ++j) {
    const double earlier = later - double(_moves[size_t((_newest + j) % n)]);  // at step -(j + 1)
    const double left = std::max(lo, -double(j + 1)), right = std::min(hi, -double(j));
    if (right > left) {
      auto at = [&](double u) { return earlier + (later - earlier) * (u + double(j + 1)); };
      area += (right - left) * (at(left) + at(right)) * 0.5;
    }
    later = earlier;
  }
  return float(area / kWindowSteps);
}

}  // namespace vornix
