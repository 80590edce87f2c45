#pragma once
// How long each timed bonus waits once collected. A saved bonus time lies at most its
// wait ahead of the clock; the start hook takes one further ahead (a clock set back
// after collecting) as now plus the wait.
#include <chrono>

#include "platform/clock/Clock.h"

namespace vornix {

inline constexpr std::chrono::minutes kHourlyWait{60};
inline constexpr std::chrono::hours kDailyWait{24};
inline constexpr std::chrono::minutes kVideoWait{1};

}  // namespace vornix
