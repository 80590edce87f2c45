#pragma once
// The holidays whose date moves from year to year, reckoned by their calendar rules,
// with the greetings that go with them.
#include <array>
#include <string>

namespace vornix {

struct MovableHoliday {
  int id = 0;        // the year's last two digits, then 01..05: 2701 is 2027's lunar new year
  std::string date;  // "YYYY-MM-DD"; empty when the calendar cannot say
  const char* title = "";
  const char* message = "";
};

// Lunar New Year, Easter, Mother's Day, Father's Day and Thanksgiving of `year`,
// in that order.
std::array<MovableHoliday, 5> MovableHolidaysOf(int year);

}  // namespace vornix
