#include "services/HolidayDates.h"

#include <chrono>
#include <cstdio>

#include "platform/culture/LunarNewYear.h"

namespace vornix {
namespace {

using namespace std::chrono;

std::string DateText(const year_month_day& day) {
  if (!day.ok()) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()),
                unsigned(day.day()));
  return text;
}

// Easter Sunday by the Gregorian rule (the anonymous Gregorian algorithm): the first
// Sunday after the ecclesiastical full moon on or after 21 March.
year_month_day Easter(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return year{y} / month / day;
}

// The n-th such weekday of a month: Mother's Day is the second Sunday of May.
year_month_day NthWeekday(int y, month m, weekday w, unsigned n) {
  return year_month_day{sys_days{year{y} / m / w[n]}};
}

// Years whose new moon falls within minutes of Beijing's midnight, where the calendar
// library's astronomy (ICU 72's, Debian 12's) lands on the other day than the
// published calendar (the Hong Kong Observatory's tables, which follow the Purple
// Mountain Observatory's reckoning).
constexpr struct { int year, month, day; } kPublishedLunarNewYears[] = {{2027, 2, 6}, {2030, 2, 3}};

std::string LunarNewYearText(int y) {
  for (const auto& published : kPublishedLunarNewYears)
    if (published.year == y) return DateText(year{y} / published.month / published.day);
  const auto day = LunarNewYear(y);
  return day ? DateText(year{day->year} / day->month / day->day) : std::string();
}

}  // namespace

std::array<MovableHoliday, 5> MovableHolidaysOf(int y) {
  const int first = (y % 100) * 100;
  const std::string lunar = LunarNewYearText(y);
  return {{
      {first + 1, lunar, "Happy Lunar New Year🎆 with 💎Vornix🎰!", "🎰Tap to Play 💎Vornix!"},
      {first + 2, DateText(Easter(y)), "Happy Easter🐣!", "Now open and play 💎Vornix🎰!"},
      {first + 3, DateText(NthWeekday(y, May, Sunday, 2)), "💐Happy Mother's Day!!",
       "Let's make big luck with 💎Vornix🎰!"},
      {first + 4, DateText(NthWeekday(y, June, Sunday, 3)), "👔Happy Father's Day!!",
       "Your dream will come true with 💎Vornix🎰!"},
      {first + 5, DateText(NthWeekday(y, November, Thursday, 4)), "Happy Thanksgiving🎁!",
       "Come and play 💎Vornix🎰!"},
  }};
}

}  // namespace vornix
