#include "platform/clock/ManualClock.h"

namespace vornix {

ManualClock::ManualClock(TimePoint utcStart) : _now(utcStart) {}

TimePoint ManualClock::UtcNow() const {
  return _now;
}

TimePoint ManualClock::LocalNow() const {
  return _now + _localOffset;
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

TimePoint::duration ManualClock::LocalOffset() const {
  return _localOffset;
}

}  // namespace vornix
