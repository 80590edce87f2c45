#pragma once

#include <chrono>

namespace vornix {

using TimePoint = std::chrono::system_clock::time_point;

// Wall clock of the game. Bonus times are kept in UTC; LocalNow is the local
// wall time expressed as a time point shifted by the local UTC offset.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual TimePoint UtcNow() const = 0;
  virtual TimePoint LocalNow() const = 0;
};

}  // namespace vornix
