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
  // Moves the clock this far after every read, as a system clock moves between two
  // reads of one handler; zero (the default) keeps it still within a frame.
  void SetReadStep(TimePoint::duration step);

 private:
  TimePoint Read() const;

  mutable TimePoint _now;
  TimePoint::duration _readStep{};
  TimePoint::duration _localOffset{};
};

}  // namespace vornix
