#pragma once

#include <chrono>

namespace vornix {

using TimePoint = std::chrono::system_clock::time_point;

// The years the game's dates may lie in; a start time or stored date outside them
// is refused, so date arithmetic and date texts stay far from their limits.
inline constexpr int kFirstYear = 1970;
inline constexpr int kLastYear = 2200;

// For a time point, or for whole seconds (which hold far years without overflow).
template <class Duration>
bool IsWithinSupportedYears(std::chrono::sys_time<Duration> t) {
  using namespace std::chrono;
  return t >= sys_days(year(kFirstYear) / January / 1) && t < sys_days(year(kLastYear + 1) / January / 1);
}

// Wall clock of the game. Bonus times are kept in UTC; LocalNow is the local
// wall time expressed as a time point shifted by the local UTC offset.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual TimePoint UtcNow() const = 0;
  virtual TimePoint LocalNow() const = 0;
};

}  // namespace vornix
