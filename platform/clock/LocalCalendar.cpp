/*
 * Converts between instants, calendar fields and date texts, leaving time zone and daylight saving
 * rules to the C library. Its std::tm counts years from 1900 and months and days of the year from
 * 0, hence the offsets in both directions. The parsers check the shape of the text first and the
 * calendar second.
 */
#include "platform/clock/LocalCalendar.h"

#include <cstdio>
#include <ctime>
#include <regex>

namespace vornix {

LocalDateTime ToLocal(TimePoint utc) {
  // Floor rounds towards the past, also before 1970: half a second before the epoch becomes -1,
  // not 0.
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(utc));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_yday + 1};
}

TimePoint FromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // let the zone's rules decide
  // mktime also carries fields that are out of range into the next unit. dayOfYear is not read, so
  // changing it alone does not move the result.
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string LocalText(TimePoint utc) {
  const LocalDateTime t = ToLocal(utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::string IsoUtcText(TimePoint utc) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(utc));
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::optional<TimePoint> ParseIsoUtc(const std::string& text, bool* isOutOfRange) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?Z)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  int field[6];
  // m[0] is the whole match, so the fields start at m[1]. The pattern limits them to four digits,
  // which std::stoi can hold.
  for (int i = 0; i < 6; ++i) field[i] = std::stoi(m[i + 1].str());
  using namespace std::chrono;
  const year_month_day date{year(field[0]), month(unsigned(field[1])), day(unsigned(field[2]))};
  if (!date.ok() || field[3] > 23 || field[4] > 59 || field[5] > 59) return std::nullopt;
  // A time point counts nanoseconds: far years would overflow it.
  if (field[0] < kFirstYear || field[0] > kLastYear) {
    // Nothing here resets the flag to false, so the caller must start it that way.
    if (isOutOfRange) *isOutOfRange = true;
    return std::nullopt;
  }
  // The fraction is matched but not read: "12:00:05.9Z" gives 12:00:05.
  return sys_days(date) + hours(field[3]) + minutes(field[4]) + seconds(field[5]);
}

// The argument is already a calendar day, so no time zone is applied.
std::string DayText(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                unsigned(date.day()));
  return text;
}

std::optional<LocalDateTime> ParseLocalDate(const std::string& text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  LocalDateTime date;
  date.year = std::stoi(m[1].str());
  date.month = std::stoi(m[2].str());
  date.day = std::stoi(m[3].str());
  // A day the calendar does not have ("2025-02-30") would roll into the next month.
  std::tm tm{};
  tm.tm_year = date.year - 1900;
  tm.tm_mon = date.month - 1;
  tm.tm_mday = date.day;
  // Noon keeps a daylight saving change around midnight from moving the result to a neighbouring
  // day.
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  // mktime turns "2025-02-30" into 2 March, so the month no longer matches and the text is
  // refused.
  if (std::mktime(&tm) == -1 || tm.tm_mon != date.month - 1 || tm.tm_mday != date.day) return std::nullopt;
  // 1 March 2025 has tm_yday 59 and becomes day 60. The time fields stay at midnight.
  date.dayOfYear = tm.tm_yday + 1;
  return date;
}

}  // namespace vornix
