#pragma once
// How unevenly something moves from frame to frame: with s[i] its shift from frame
// i - 1 to frame i, the median over moving frames (a shift of at least `moving`) of
// |s[i] - (s[i - 1] + s[i + 1]) / 2|, over the mean shift of the moving frames. 0 is
// perfectly even; a strip that moves 40, 27, 53, 27 ... scores about 0.15.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace vornix {

inline double FrameJerk(const std::vector<double>& shifts, double moving = 6) {
  std::vector<double> off, moved;
  for (size_t i = 0; i < shifts.size(); ++i) {
    if (shifts[i] < moving) continue;
    moved.push_back(shifts[i]);
    if (i > 0 && i + 1 < shifts.size())
      off.push_back(std::fabs(shifts[i] - (shifts[i - 1] + shifts[i + 1]) / 2));
  }
  if (off.empty()) return std::numeric_limits<double>::infinity();
  std::nth_element(off.begin(), off.begin() + std::ptrdiff_t(off.size() / 2), off.end());
  return off[off.size() / 2] / (std::accumulate(moved.begin(), moved.end(), 0.0) / double(moved.size()));
}

}  // namespace vornix
