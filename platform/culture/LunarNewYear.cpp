#include "platform/culture/LunarNewYear.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace vornix {

std::optional<GregorianDay> LunarNewYear(int gregorianYear) {
  UErrorCode status = U_ZERO_ERROR;
  // Both calendars count days in UTC, so a day of one is the same day of the other;
  // the Chinese calendar places its new moons in China's time by itself.
  std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
  icu::GregorianCalendar gregorian(*utc, status);
  std::unique_ptr<icu::Calendar> chinese(
      icu::Calendar::createInstance(*utc, icu::Locale("en_US@calendar=chinese"), status));
  if (U_FAILURE(status) || !chinese) return std::nullopt;
  // 1 March lies in the Chinese year that began in this Gregorian year; its first
  // month's first day is that new year.
  gregorian.clear();
  gregorian.set(gregorianYear, UCAL_MARCH, 1);
  chinese->setTime(gregorian.getTime(status), status);
  chinese->set(UCAL_MONTH, 0);
  chinese->set(UCAL_IS_LEAP_MONTH, 0);
  chinese->set(UCAL_DATE, 1);
  gregorian.setTime(chinese->getTime(status), status);
  GregorianDay day{gregorian.get(UCAL_YEAR, status), gregorian.get(UCAL_MONTH, status) + 1,
                   gregorian.get(UCAL_DATE, status)};
  if (U_FAILURE(status) || day.year != gregorianYear) return std::nullopt;
  return day;
}

}  // namespace vornix
