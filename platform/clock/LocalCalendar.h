#pragma once
// Wall-clock dates in the process's time zone (TZ), for schedules that a player
// reads in local time.
#include <optional>
#include <string>

#include "platform/clock/Clock.h"

namespace vornix {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfYear = 1;  // 1..366; filled by ToLocal
};

// The local wall time of an instant.
LocalDateTime ToLocal(TimePoint utc);
// The instant of a local wall time; fields out of range roll over (25:00 is the
// next day's 01:00, month 13 the next January). A time skipped by a daylight
// saving change moves forward.
TimePoint FromLocal(const LocalDateTime& local);
// "YYYY-MM-DDTHH:MM:SS".
std::string LocalText(TimePoint utc);
// "YYYY-MM-DDTHH:MM:SSZ" in UTC, whole seconds.
std::string IsoUtcText(TimePoint utc);
// Reads what IsoUtcText writes (fractions of a second are ignored): a real date and
// time of day in the years kFirstYear..kLastYear; nullopt otherwise (also for
// "2026-13-45T99:99:99Z"), with `isOutOfRange` set for a real date in other years.
std::optional<TimePoint> ParseIsoUtc(const std::string& text, bool* isOutOfRange = nullptr);
// "YYYY-MM-DD" of a calendar day.
std::string DayText(std::chrono::sys_days day);
// Reads "YYYY-MM-DD" (four, two and two digits, a real calendar day).
std::optional<LocalDateTime> ParseLocalDate(const std::string& text);

}  // namespace vornix
