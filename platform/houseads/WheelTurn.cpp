#include "platform/houseads/WheelTurn.h"

#include <algorithm>
#include <cmath>

namespace vornix {

float WheelTurn::Angle(double seconds) {
  const double u = std::clamp((std::fmod(seconds, kLoop) - kRestFirst) / kTurning, 0.0, 1.0);
  return float(360.0 * kTurns * (1 - (1 - u) * (1 - u)));
}

WheelTurn::Pose WheelTurn::PoseAt(double seconds) {
  const float angle = Angle(seconds);
  const float total = 360 * kTurns;
  if (angle <= 0 || angle >= total) return {};
  const float steps = angle / kStep;
  const int whole = int(steps);
  const float blend = steps - float(whole);
  const int lastStep = int(total / kStep) - 1;
  // Leaving and reaching the rest the wheel is nearly still: the sharp face there.
  const int picture = whole == 0 ? kSharp : whole % kFrames;
  const int next = whole == lastStep ? kSharp : (whole + 1) % kFrames;
  return {picture, next, blend};
}

}  // namespace vornix
