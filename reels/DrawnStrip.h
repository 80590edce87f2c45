#pragma once
// Where a reel's strip is drawn between fixed steps. The reel moves on the fixed step,
// and at full speed a pitch takes six whole steps and a seventh that only lands on the
// detent, so the strip at its steps, or drawn between its last two steps, still
// advances in bursts from one 60 Hz frame to the next. It is drawn instead at the mean
// of its path over the last seven steps (one pitch at full speed), the path being
// interpolated between steps: at full speed the drawn strip then moves evenly, a frame
// moves it in proportion to its time, it follows every change of speed within a
// pitch, and it comes to rest seven steps after the reel. Drawing only: the reel's
// cells stay where the motion put them.
#include <array>

namespace vornix {

class DrawnStrip {
 public:
  static constexpr int kWindowSteps = 7;

  // One fixed step's movement of the strip, in the reel's units (down is negative).
  void Step(float moved);
  // How far the drawn strip lies from the reel's cells, `fraction` of a step after the
  // last step (0 at rest).
  float Offset(float fraction) const;
  // The drawn strip is where the cells are, and stays there until the next movement.
  bool AtRest() const { return _moving == 0; }

 private:
  // The movements of the last steps, newest at `_newest`; enough to reach back over
  // the window from any fraction of the step in progress.
  std::array<float, kWindowSteps + 1> _moves{};
  int _newest = 0;
  int _moving = 0;  // how many of them are not zero
};

}  // namespace vornix
