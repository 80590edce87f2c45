#pragma once

#include <chrono>
#include <string>

namespace vornix {

// Remaining times as the countdowns show them. Each field has two digits and
// fractions of a second are cut off. As with the usual custom time-span
// formats, the fields of a negative span are shown without a sign.

// "hh:mm:ss": hours 00..23 (whole days dropped), minutes, seconds.
std::string FormatTimeSpanHoursMinutesSeconds(std::chrono::nanoseconds span);

// "mm:ss": minutes 00..59 (hours and days dropped), seconds.
std::string FormatTimeSpanMinutesSeconds(std::chrono::nanoseconds span);

}  // namespace vornix
