#include "platform/engine/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace vornix {
namespace {
std::int64_t ToNs(double seconds) {
  return std::llround(seconds * 1e9);
}
}  // namespace

FixedStepAccumulator::FixedStepAccumulator(double step, double maxFrame)
    : _stepNs(std::max<std::int64_t>(1, ToNs(step))), _maxFrameNs(ToNs(maxFrame)) {}

void FixedStepAccumulator::SetStep(double step) {
  _stepNs = std::max<std::int64_t>(1, ToNs(step));
}

int FixedStepAccumulator::Advance(double frameSeconds) {
  if (!(frameSeconds > 0)) return 0;  // also rejects NaN
  const std::int64_t frameNs = ToNs(frameSeconds);
  _pendingNs += std::min(frameNs, _maxFrameNs);
  const std::int64_t steps = std::min(_pendingNs / _stepNs, _maxFrameNs / _stepNs);
  _pendingNs -= steps * _stepNs;
  // After a stall the time beyond the cap is dropped, not caught up later.
  if (frameNs >= _maxFrameNs) _pendingNs %= _stepNs;
  return int(steps);
}

}  // namespace vornix
