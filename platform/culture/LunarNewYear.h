#pragma once
// The first day of the Chinese calendar's year, in the Gregorian calendar. On the
// desktop ICU's Chinese calendar reckons it; in the browser, the browser's Intl
// Chinese calendar (ICU underneath).
#include <optional>

namespace vornix {

struct GregorianDay {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const GregorianDay&, const GregorianDay&) = default;
};

// The lunar new year that falls in `gregorianYear` (always in late January or
// February); nullopt when the calendar cannot say.
std::optional<GregorianDay> LunarNewYear(int gregorianYear);

}  // namespace vornix
