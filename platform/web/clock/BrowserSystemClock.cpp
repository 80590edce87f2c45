// The system clock in the browser: the local offset is the browser's time zone,
// which the C library reads from it.
#include <ctime>

#include "platform/clock/SystemClock.h"

namespace vornix {

struct SystemClock::Zone {};

SystemClock::SystemClock() : _zone(std::make_unique<Zone>()) {}

SystemClock::~SystemClock() = default;

TimePoint SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

TimePoint SystemClock::LocalNow() const {
  const TimePoint now = UtcNow();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return now;
  return now + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace vornix
