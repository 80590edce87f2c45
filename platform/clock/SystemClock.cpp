/*
 * Reads UTC from std::chrono and makes local time by adding an ICU zone's offset to it. A local
 * TimePoint is therefore a shifted count, not an instant to compare with UTC ones.
 */
#include "platform/clock/SystemClock.h"

#include <unicode/timezone.h>

namespace vornix {

struct SystemClock::Zone {
  std::unique_ptr<icu::TimeZone> zone;
};

SystemClock::SystemClock()
    : _zone(std::make_unique<Zone>(Zone{std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())})) {}

SystemClock::~SystemClock() = default;

TimePoint SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

TimePoint SystemClock::LocalNow() const {
  const TimePoint now = UtcNow();
  // Without a zone, or when ICU reports an error below, local time falls back to UTC.
  if (!_zone->zone) return now;
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  int32_t rawOffset = 0;
  int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  // The false marks the given time as UTC, not local wall time.
  _zone->zone->getOffset(static_cast<UDate>(sinceEpoch.count()), false, rawOffset, dstOffset, status);
  if (U_FAILURE(status)) return now;
  return now + std::chrono::milliseconds(rawOffset + dstOffset);
}

}  // namespace vornix
