// vornix-culture-probe: prints what the culture makes of a fixed set of inputs, one
// line each. Built against ICU on the desktop and against Intl for the browser, the
// two outputs must be the same (the browser test compares them).
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/culture/Culture.h"
#include "platform/culture/LanguageTag.h"
#include "platform/culture/LunarNewYear.h"
#include "platform/culture/NumberText.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using vornix::Culture;

// Without a time of day this is midnight UTC.
Culture::TimePoint Utc(year_month_day date, Culture::TimePoint::duration timeOfDay = 0s) {
  return sys_days{date} + timeOfDay;
}

// Rounds down to the whole second, also before 1970, so 2 January 2026 at 0.999 s prints as
// 1767312000. An empty result prints as "none", which keeps a failed parse visible in the output.
std::string Seconds(const std::optional<Culture::TimePoint>& when) {
  return when ? std::to_string(floor<seconds>(when->time_since_epoch()).count()) : "none";
}

// Every result goes through here, so that all lines have one shape and a difference between two
// outputs points at its locale, operation and input.
void Line(const std::string& locale, const std::string& what, const std::string& input,
          const std::string& result) {
  std::cout << locale << " | " << what << " | " << input << " => " << result << "\n";
}

}  // namespace

// Nothing is judged here: failed parses are printed like any other result and the exit code stays
// 0. The order of the tables and loops is the order of the output.
int main() {
  // Besides ordinary names there are the C and POSIX locales, an empty name, one with a codeset
  // suffix and one with a hyphen in place of the underscore.
  const std::vector<std::string> locales = {"en_US", "de_DE", "es_ES", "fr_FR",       "en_IN",
                                            "ja_JP", "ar_EG", "th_TH", "ko_KR",       "pt_BR",
                                            "C",     "",      "POSIX", "de_DE.UTF-8", "de-DE"};
  // 999 and 1000 lie on either side of the first thousands group. INT64_MIN has no positive
  // counterpart in 64 bits, so formatting by negating it first would overflow.
  const std::int64_t integers[] = {0, 999, 1000, -1234, 1234567, INT64_MAX, INT64_MIN};
  // Includes noon and midnight, where a 12-hour clock shows 12 rather than 0, a leap day, a
  // fraction of a second, and 02:30 on the night Central European clocks skip that hour. The first
  // entry is used again after the loop for the German text.
  const Culture::TimePoint instants[] = {Utc(2026y / December / 31, 10h),
                                         Utc(2026y / December / 31, 12h),
                                         Utc(2026y / December / 31, 0s),
                                         Utc(2026y / January / 2, 23h + 4min + 5s),
                                         Utc(2026y / January / 2, 999ms),
                                         Utc(2024y / February / 29, 23h + 59min + 59s),
                                         Utc(1970y / January / 1),
                                         Utc(2200y / December / 31, 23h + 59min + 59s),
                                         Utc(2026y / March / 29, 2h + 30min),
                                         Utc(2026y / July / 14, 13h + 1s),
                                         Utc(2030y / May / 5, 5h + 5min + 5s),
                                         Utc(2026y / December / 31, 22h)};
  // Wrong shapes, fields out of range, and dates at the edges: one second before 1970 begins and
  // one second after 2200 ends, the last second of 2200 being among the instants above. Each
  // locale tries all of them, including the dotted date with a 24-hour time.
  const char* notDates[] = {"",
                            "garbage",
                            "12/31/2026",
                            "10:00:00 AM",
                            "12/31/2026 10:00:00 AM extra",
                            "13/31/2026 10:00:00 AM",
                            "2/30/2026 10:00:00 AM",
                            "12/31/2026 25:00:00 AM",
                            "12/31/2026 10:61:00 AM",
                            "12-31-2026 10:00:00 AM",
                            "31.12.2026 10:00:00",
                            "12/31/1969 11:59:59 PM",
                            "1/1/2201 12:00:00 AM",
                            "12/31/9999 11:59:59 PM",
                            "1/1/200000 12:00:00 AM"};
  // Covers both zeros, the smallest and largest finite values, and 16777216 (2 to the 24th), above
  // which a float can no longer hold every whole number.
  const float floats[] = {3.5f,
                          0.1f,
                          -2.25f,
                          0.0f,
                          -0.0f,
                          100.0f,
                          1e20f,
                          1.5e-7f,
                          FLT_MAX,
                          FLT_TRUE_MIN,
                          0.3f,
                          16777216.0f,
                          1234567.0f,
                          0.000123f,
                          123456.7f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  // Within a month, across a month's end, across a year's end, and one day.
  const std::pair<sys_days, sys_days> dayRanges[] = {
      {sys_days{2026y / December / 21}, sys_days{2026y / December / 27}},
      {sys_days{2026y / November / 30}, sys_days{2026y / December / 6}},
      {sys_days{2026y / December / 28}, sys_days{2027y / January / 3}},
      {sys_days{2024y / February / 29}, sys_days{2024y / February / 29}}};
  // The same number with a point and with a comma shows which separator each culture takes; 1e-50
  // and 1e50 lie below and above what a float can hold.
  const char* floatTexts[] = {"3.5",   "3,5", "1E+20", "1e-50", "1e50", "-0",
                              " 2.5 ", "abc", ".5",    "5.",    "1E5"};

  for (const std::string& name : locales) {
    const Culture culture(name);
    // Only the printed label changes; the culture itself is still built from the empty name.
    const std::string label = name.empty() ? "(empty)" : name;
    Line(label, "name", "", culture.Name());
    Line(label, "symbols", "",
         culture.MinusSign() + " " + culture.DecimalSeparator() + " " + culture.InfinitySymbol() + " " +
             culture.NaNSymbol());
    for (const std::int64_t value : integers)
      Line(label, "N0", std::to_string(value), culture.FormatN0(value));
    Line(label, "shown decimal separator", "", culture.ShownDecimalSeparator());
    // The values sit around the hour: 59, 60, then 65 and 125 with minutes left over. 100000 is
    // 1666 hours and 40 minutes.
    for (const std::int64_t minutes : {-5, 0, 1, 2, 59, 60, 65, 125, 100000})
      Line(label, "play time", std::to_string(minutes), culture.FormatPlayTime(minutes));
    for (const auto& instant : instants) {
      const std::string text = culture.FormatGeneralDateTime(instant);
      Line(label, "date-time", Seconds(instant), text);
      // Both lines carry the instant in whole seconds, so anything the text loses shows up as two
      // different numbers.
      Line(label, "read back", text, Seconds(culture.ParseGeneralDateTime(text)));
    }
    for (const char* text : notDates) Line(label, "parse", text, Seconds(culture.ParseGeneralDateTime(text)));
    for (const float value : floats) {
      const std::string text = vornix::FormatFloat(value, culture);
      const auto back = vornix::ParseFloat(text, culture);
      // The input column has six decimals, so 1.5e-7 appears there as 0.000000; the formatted text
      // is what tells such values apart.
      Line(label, "float", std::to_string(value),
           text + " read back " + (back ? std::to_string(*back) : "none"));
    }
    for (const char* text : floatTexts) {
      const auto value = vornix::ParseFloat(text, culture);
      // The parsed value is written back in the same culture, so the line shows how the text was
      // understood, not merely that it was accepted.
      Line(label, "parse float", text, value ? vornix::FormatFloat(*value, culture) : "none");
    }
    // The leaderboard's weeks: where a week starts and how its days are written.
    Line(label, "first day of week", "", std::to_string(culture.FirstDayOfWeek().c_encoding()));
    // The input column counts days since 1970: 29 February 2024 on its own prints as 19782..19782.
    for (const auto& [first, last] : dayRanges)
      Line(label, "day range",
           std::to_string(first.time_since_epoch().count()) + ".." +
               std::to_string(last.time_since_epoch().count()),
           culture.FormatDayRange(first, last));
  }
  const Culture german("de_DE");
  // Text written by one culture and read by another; the label names the reader.
  Line("en_US", "parse", "a German date-time",
       Seconds(Culture("en_US").ParseGeneralDateTime(german.FormatGeneralDateTime(instants[0]))));
  // Chinese comes with a region alone, a script alone, both, and neither, including scripts that
  // differ from the region's usual one. The empty name is printed as it is here, without the
  // "(empty)" label.
  for (const char* name :
       {"pt_BR.UTF-8", "uk_UA", "zh", "zh_CN", "zh_SG", "zh_TW", "zh_HK", "zh_MO", "zh-Hant", "zh_Hans_HK",
        "zh_Hant_CN", "ja_JP@calendar=japanese", "C", "POSIX", "", "en", "de_AT", "sr_RS"}) {
    const vornix::LanguageTag tag = vornix::ReadLanguageTag(name);
    // Both hyphens are printed even when a part is empty, so the position still tells which part
    // is missing.
    Line(name, "language tag", "", tag.language + "-" + tag.script + "-" + tag.region);
  }
  // The holiday greetings' lunar new year, from the Chinese calendar of each side.
  for (int year = 2024; year <= 2040; ++year) {
    const auto day = vornix::LunarNewYear(year);
    // Stays "none" for a year without an answer. A date such as 2026-02-17 needs 11 bytes with its
    // terminator.
    char text[16] = "none";
    if (day) std::snprintf(text, sizeof text, "%04d-%02d-%02d", day->year, day->month, day->day);
    Line("-", "lunar new year", std::to_string(year), text);
  }
  return 0;
}
