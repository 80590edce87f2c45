#pragma once

#include "platform/clock/Clock.h"

namespace vornix {

// Clock for tests and headless runs: it moves only when told to.
class ManualClock : public Clock {
 public:
  explicit ManualClock(TimePoint utcStart = TimePoint{});

  TimePoint UtcNow() const override;
  TimePoint LocalNow() const override;

  void Set(TimePoint utcNow);
  void Advance(TimePoint::duration by);
  void SetLocalOffset(TimePoint::duration offset);
  TimePoint::duration LocalOffset() const;

 private:
  TimePoint _now;
  TimePoint::duration _localOffset{};
};

}  // namespace vornix
