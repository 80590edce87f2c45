#include "platform/clock/SystemClock.h"

#include <unicode/timezone.h>

namespace vornix {

SystemClock::SystemClock() : _zone(icu::TimeZone::createDefault()) {}

SystemClock::~SystemClock() = default;

TimePoint SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

TimePoint SystemClock::LocalNow() const {
  const TimePoint now = UtcNow();
  if (!_zone) return now;
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  int32_t rawOffset = 0;
  int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  _zone->getOffset(static_cast<UDate>(sinceEpoch.count()), false, rawOffset, dstOffset, status);
  if (U_FAILURE(status)) return now;
  return now + std::chrono::milliseconds(rawOffset + dstOffset);
}

}  // namespace vornix
