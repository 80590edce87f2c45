#pragma once
// Turns frame durations into a whole number of fixed steps. Time is counted in
// integer nanoseconds so that 0.005 s steps never drift; catch-up is capped so a
// long stall does not run minutes of simulation at once.
#include <cstdint>

namespace vornix {

class FixedStepAccumulator {
 public:
  explicit FixedStepAccumulator(double step = 0.005, double maxFrame = 0.3333333);
  // Adds one frame's duration and returns how many fixed steps to run now.
  int Advance(double frameSeconds);
  void SetStep(double step);
  double Step() const { return double(_stepNs) * 1e-9; }
  std::int64_t PendingNanoseconds() const { return _pendingNs; }
  // The share of a step the accumulator holds, in [0, 1): how far drawing is between
  // the last step and the next.
  double StepFraction() const { return double(_pendingNs) / double(_stepNs); }

 private:
  std::int64_t _stepNs;
  std::int64_t _maxFrameNs;
  std::int64_t _pendingNs = 0;
};

}  // namespace vornix
