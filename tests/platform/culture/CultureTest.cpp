/*
 * Checks how a Culture built from a locale name writes numbers, dates, day ranges and play times,
 * reads dates back, and takes its name from the environment. Parameterized suites pair a locale
 * with a value and the exact text; round trips feed the formatter's text back to the parser of the
 * same culture. Dates with a time are UTC, and text the parser cannot accept comes back as
 * std::nullopt. Locale variables are process-wide, so their test runs in a fixture that restores
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/culture/Culture.h"

namespace vornix {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Builds a UTC instant from a calendar date and the time since its midnight; without a time it is
// midnight itself.
Culture::TimePoint Utc(year_month_day date, seconds timeOfDay = 0s) {
  return sys_days{date} + timeOfDay;
}

struct N0Case {
  const char* locale;
  std::int64_t value;
  const char* text;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// N0Case; without it a failure would show the case as raw bytes.
void PrintTo(const N0Case& c, std::ostream* os) {
  *os << c.locale << ' ' << c.value;
}

class FormatN0 : public testing::TestWithParam<N0Case> {};

TEST_P(FormatN0, GroupsThousandsWithTheCulturesSeparators) {
  EXPECT_EQ(Culture(GetParam().locale).FormatN0(GetParam().value), GetParam().text);
}

// INT64_MIN has no positive counterpart in 64 bits, so a formatter that negates first would
// overflow. en_IN groups the last three digits and then by twos, which makes 12,34,567.
INSTANTIATE_TEST_SUITE_P(
    Cultures, FormatN0,
    testing::Values(N0Case{"en_US", 1234567, "1,234,567"}, N0Case{"en_US", 0, "0"},
                    N0Case{"en_US", 999, "999"}, N0Case{"en_US", 1000, "1,000"},
                    N0Case{"en_US", -1234, "-1,234"}, N0Case{"en_US", INT64_MAX, "9,223,372,036,854,775,807"},
                    N0Case{"en_US", INT64_MIN, "-9,223,372,036,854,775,808"},
                    N0Case{"de_DE", 1234567, "1.234.567"},
                    // Four digits are grouped too, where CLDR would leave them alone.
                    N0Case{"es_ES", 1234, "1.234"}, N0Case{"fr_FR", 1234567, "1\u202f234\u202f567"},
                    N0Case{"en_IN", 1234567, "12,34,567"},
                    // Cultures that write other digits get 0-9, which the fonts have.
                    N0Case{"ar_EG", 1234567, "1,234,567"}, N0Case{"fa_IR", 1234567, "1,234,567"},
                    N0Case{"bn_BD", 1234567, "12,34,567"},
                    // The C and POSIX locales mean en_US, not ICU's ungrouped root.
                    N0Case{"", 1234567, "1,234,567"}, N0Case{"C", 1234567, "1,234,567"},
                    N0Case{"POSIX", 1234567, "1,234,567"}, N0Case{"de_DE.UTF-8", 1234567, "1.234.567"},
                    N0Case{"de-DE", 1234567, "1.234.567"}));

TEST(Culture, NameIsTheNormalisedLocale) {
  EXPECT_EQ(Culture("de_DE.UTF-8@euro").Name(), "de_DE");
  EXPECT_EQ(Culture("C.UTF-8").Name(), "en_US");
  EXPECT_EQ(Culture("pt-BR").Name(), "pt_BR");
}

struct FormatDateCase {
  const char* locale;
  Culture::TimePoint utc;
  const char* text;
};

void PrintTo(const FormatDateCase& c, std::ostream* os) {
  *os << c.locale << ' ' << c.text;
}

class FormatGeneralDateTime : public testing::TestWithParam<FormatDateCase> {};

TEST_P(FormatGeneralDateTime, WritesShortDateAndLongTimeInUtc) {
  EXPECT_EQ(Culture(GetParam().locale).FormatGeneralDateTime(GetParam().utc), GetParam().text);
}

// The 12-hour clock writes hour 0 as 12 AM and hour 23 as 11 PM. In en_US month and day have no
// leading zero, while minutes and seconds do.
INSTANTIATE_TEST_SUITE_P(
    Cultures, FormatGeneralDateTime,
    testing::Values(FormatDateCase{"en_US", Utc(2026y / December / 31, 10h), "12/31/2026 10:00:00 AM"},
                    FormatDateCase{"en_US", Utc(2026y / January / 2, 23h + 4min + 5s),
                                   "1/2/2026 11:04:05 PM"},
                    // Fractions of a second are dropped, never rounded up.
                    FormatDateCase{"en_US", Utc(2026y / January / 2, 0s) + 999ms, "1/2/2026 12:00:00 AM"},
                    FormatDateCase{"de_DE", Utc(2026y / December / 31, 10h), "31.12.2026 10:00:00"},
                    FormatDateCase{"ja_JP", Utc(2026y / December / 31, 10h), "2026/12/31 10:00:00"}));

struct RoundTripCase {
  const char* locale;
  Culture::TimePoint utc;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.locale << ' ' << duration_cast<milliseconds>(c.utc.time_since_epoch()).count() << "ms";
}

class GeneralDateTimeRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(GeneralDateTimeRoundTrip, ParseReadsBackWhatFormatWrote) {
  const Culture culture(GetParam().locale);
  const std::string text = culture.FormatGeneralDateTime(GetParam().utc);
  // The text has no fractions, so 23:59:59.500 comes back as 23:59:59 and the expected value is
  // floored to match.
  EXPECT_EQ(culture.ParseGeneralDateTime(text), floor<seconds>(GetParam().utc)) << text;
}

// Noon and midnight check that 12 PM and 12 AM are not swapped; 1970 and 2200 are the first and
// last years accepted. German clocks skip 02:30 on 29 March 2026, so reading that text as German
// local time would move it. ICU's default calendar for th_TH counts Buddhist years, yet the year
// must come back as 2026.
INSTANTIATE_TEST_SUITE_P(
    Cultures, GeneralDateTimeRoundTrip,
    testing::Values(RoundTripCase{"en_US", Utc(2026y / December / 31, 10h)},
                    RoundTripCase{"en_US", Utc(2026y / December / 31, 12h)},
                    RoundTripCase{"en_US", Utc(2026y / December / 31, 0s)},
                    RoundTripCase{"en_US", Utc(2024y / February / 29, 23h + 59min + 59s) + 500ms},
                    RoundTripCase{"en_US", Utc(1970y / January / 1)},
                    RoundTripCase{"en_US", Utc(2200y / December / 31, 23h + 59min + 59s)},
                    RoundTripCase{"de_DE", Utc(2026y / March / 29, 2h + 30min)},
                    RoundTripCase{"fr_FR", Utc(2026y / July / 14, 13h + 1s)},
                    RoundTripCase{"ja_JP", Utc(2030y / May / 5, 5h + 5min + 5s)},
                    RoundTripCase{"ar_EG", Utc(2026y / December / 31, 22h)},
                    RoundTripCase{"th_TH", Utc(2026y / December / 31, 22h)},
                    RoundTripCase{"ko_KR", Utc(2026y / December / 31, 22h)},
                    RoundTripCase{"C", Utc(2026y / December / 31, 10h)}));

// English words whatever the culture, as every text of the game is English.
TEST(Culture, WeeksStartOnTheCulturesFirstDay) {
  EXPECT_EQ(Culture("en_US").FirstDayOfWeek(), Sunday);
  EXPECT_EQ(Culture("de_DE").FirstDayOfWeek(), Monday);
  EXPECT_EQ(Culture("ar_EG").FirstDayOfWeek(), Saturday);
}

TEST(Culture, DayRangesNameTheMonthAndYearOnceWhereTheEndsShareThem) {
  struct Case {
    const char* locale;
    year_month_day first, last;
    const char* text;
  };
  // The last day is included. A month and year shared by both ends are written once, a shared year
  // alone goes at the end, and a range across New Year names both years.
  const Case cases[] = {
      {"en_US", December / 21 / 2026, December / 27 / 2026, "Dec 21 – 27, 2026"},
      {"en_US", November / 30 / 2026, December / 6 / 2026, "Nov 30 – Dec 6, 2026"},
      {"en_US", December / 28 / 2026, January / 3 / 2027, "Dec 28, 2026 – Jan 3, 2027"},
      {"de_DE", December / 21 / 2026, December / 27 / 2026, "21.–27. Dez. 2026"},
      // In the digits 0-9, which the fonts have.
      {"ar_EG", December / 21 / 2026, December / 27 / 2026,
       "21–27 \u062f\u064a\u0633\u0645\u0628\u0631\u060c 2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Culture(c.locale).FormatDayRange(sys_days{c.first}, sys_days{c.last}), c.text) << c.locale;
}

TEST(Culture, PlayTimeInHoursAndMinutes) {
  struct Case {
    long long minutes;
    const char* text;
  };
  // Both locales expect the same English text. A zero part is left out unless the whole is zero,
  // one is singular, and hours do not turn into days: 65 gives 1 hour, 5 minutes and 1440 gives 24
  // hours.
  for (const char* locale : {"en_US", "de_DE"})
    for (const Case c : {Case{0, "0 minutes"}, Case{1, "1 minute"}, Case{59, "59 minutes"},
                         Case{60, "1 hour"}, Case{65, "1 hour, 5 minutes"}, Case{1440, "24 hours"}}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.minutes));
      EXPECT_EQ(vornix::Culture(locale).FormatPlayTime(c.minutes), c.text);
    }
}

TEST(Culture, ParseRefusesWhatIsNotAGeneralDateTime) {
  const Culture culture("en_US");
  // Half a text, trailing words, impossible fields and other separators are refused. A lenient
  // parser would roll 2/30 over into March instead.
  for (const char* text : {"", "garbage", "12/31/2026", "10:00:00 AM", "12/31/2026 10:00:00 AM extra",
                           "13/31/2026 10:00:00 AM", "2/30/2026 10:00:00 AM", "12/31/2026 25:00:00 AM",
                           "12/31/2026 10:61:00 AM", "12-31-2026 10:00:00 AM", "31.12.2026 10:00:00"}) {
    EXPECT_EQ(culture.ParseGeneralDateTime(text), std::nullopt) << '"' << text << '"';
  }
}

// Dates outside the game's years read as no date: a time point could not hold the
// year 9999, and the game treats such a saved date like one that does not parse.
TEST(Culture, ParseRefusesDatesOutsideTheGamesYears) {
  const Culture culture("en_US");
  // The first two miss the range by one second on either side; the round trips above cover the
  // seconds just inside.
  for (const char* text :
       {"12/31/1969 11:59:59 PM", "1/1/2201 12:00:00 AM", "12/31/9999 11:59:59 PM", "1/1/200000 12:00:00 AM"})
    EXPECT_EQ(culture.ParseGeneralDateTime(text), std::nullopt) << '"' << text << '"';
}

// A saved time written under one culture does not silently read as another date.
TEST(Culture, TextOfAnotherCultureDoesNotParse) {
  const Culture english("en_US");
  const Culture german("de_DE");
  const std::string text = german.FormatGeneralDateTime(Utc(2026y / December / 31, 10h));
  EXPECT_EQ(english.ParseGeneralDateTime(text), std::nullopt);
}

class SystemLocale : public testing::Test {
 protected:
  // Clearing the variables first keeps the test independent of the machine's own locale. An
  // optional tells a variable that was unset from one set to an empty text, which TearDown must
  // restore differently.
  void SetUp() override {
    for (const char* name : Variables) {
      const char* value = std::getenv(name);
      _saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }

  void TearDown() override {
    for (std::size_t i = 0; i < std::size(Variables); ++i) {
      if (_saved[i])
        setenv(Variables[i], _saved[i]->c_str(), 1);
      else
        unsetenv(Variables[i]);
    }
  }

  // Highest priority first. The test below sets its values by position, so the order must match
  // lcAll, lcMessages, lang.
  static constexpr const char* Variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::vector<std::optional<std::string>> _saved;
};

TEST_F(SystemLocale, ReadsTheFirstSetVariableInPriorityOrder) {
  // nullptr means unset. An empty variable is passed over like an unset one, while POSIX in LC_ALL
  // counts as set and hides LANG, giving en_US.
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "en_US"},
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
      {"ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP"},
      {"", "", "es_ES@euro", "es_ES"},
      {nullptr, nullptr, "C.UTF-8", "en_US"},
      {"POSIX", nullptr, "de_DE.UTF-8", "en_US"},
  };
  for (const auto& c : cases) {
    // Each round sets or unsets all three variables, so nothing carries over from the case before.
    for (std::size_t i = 0; i < std::size(Variables); ++i) {
      const char* value = i == 0 ? c.lcAll : i == 1 ? c.lcMessages : c.lang;
      if (value)
        setenv(Variables[i], value, 1);
      else
        unsetenv(Variables[i]);
    }
    EXPECT_EQ(Culture::SystemLocaleName(), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace vornix
