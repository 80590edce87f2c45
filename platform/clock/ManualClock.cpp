/*
 * Keeps one UTC instant that tests move by hand, with local time derived by adding an offset.
 */
#include "platform/clock/ManualClock.h"

namespace vornix {

ManualClock::ManualClock(TimePoint utcStart) : _now(utcStart) {}

// Returns the time before the step: with a step of 1 s, reads from 12:00:00 give 12:00:00, then
// 12:00:01. UTC and local reads both advance it.
TimePoint ManualClock::Read() const {
  const TimePoint now = _now;
  _now += _readStep;
  return now;
}

TimePoint ManualClock::UtcNow() const {
  return Read();
}

TimePoint ManualClock::LocalNow() const {
  return Read() + _localOffset;
}

void ManualClock::Set(TimePoint utcNow) {
  _now = utcNow;
}

void ManualClock::Advance(TimePoint::duration by) {
  _now += by;
}

void ManualClock::SetLocalOffset(TimePoint::duration offset) {
  _localOffset = offset;
}

void ManualClock::SetReadStep(TimePoint::duration step) {
  _readStep = step;
}

TimePoint::duration ManualClock::LocalOffset() const {
  return _localOffset;
}

}  // namespace vornix
