// Local wall times follow the process's time zone (TZ).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock/LocalCalendar.h"

namespace vornix {
namespace {

using namespace std::chrono_literals;

class LocalCalendarTest : public testing::Test {
 protected:
  void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    // Makes the C library reread TZ; localtime_r need not do so by itself and could keep using the
    // former zone.
    tzset();
  }
  void TearDown() override {
    if (_saved.empty())
      unsetenv("TZ");
    else
      setenv("TZ", _saved.c_str(), 1);
    tzset();
  }

 private:
  // Read when the fixture is built, before a test body can call SetZone, and copied because setenv
  // may invalidate getenv's pointer.
  std::string _saved = std::getenv("TZ") ? std::getenv("TZ") : "";
};

TEST_F(LocalCalendarTest, WallTimeFollowsTheZone) {
  const TimePoint utc = std::chrono::sys_days{std::chrono::December / 31 / 2026} + 22h + 30min;
  SetZone("UTC");
  EXPECT_EQ(LocalText(utc), "2026-12-31T22:30:00");
  SetZone("Asia/Tokyo");  // +9: already the next year
  EXPECT_EQ(LocalText(utc), "2027-01-01T07:30:00");
  EXPECT_EQ(ToLocal(utc).dayOfYear, 1);
  // Five hours behind UTC in winter, so the same instant is still 31 December, day 365 of a common
  // year; days count from 1.
  SetZone("America/New_York");
  EXPECT_EQ(LocalText(utc), "2026-12-31T17:30:00");
  EXPECT_EQ(ToLocal(utc).dayOfYear, 365);
}

TEST_F(LocalCalendarTest, FromLocalRollsFieldsOverAndRoundTrips) {
  SetZone("Europe/Berlin");
  LocalDateTime t{2026, 12, 31, 20, 59, 0};
  EXPECT_EQ(LocalText(FromLocal(t)), "2026-12-31T20:59:00");
  t.hour = 25;  // one hour past the next midnight
  EXPECT_EQ(LocalText(FromLocal(t)), "2027-01-01T01:59:00");
  // Summer time: the same wall time is an hour less after UTC.
  const TimePoint summer = FromLocal({2026, 7, 4, 12, 0, 0});
  // Berlin is two hours ahead of UTC in July, so noon becomes 10:00Z; the winter offset would give
  // 11:00Z.
  EXPECT_EQ(IsoUtcText(summer), "2026-07-04T10:00:00Z");
}

TEST(LocalDate, ReadsOnlyRealCalendarDays) {
  struct Case {
    const char* text;
    bool valid;
    int dayOfYear;
  };
  // dayOfYear is 0 for refused texts and is not compared. In leap year 2024, 29 February is 31 +
  // 29 = 60 and the year ends on day 366.
  const Case cases[] = {
      {"2025-01-29", true, 29}, {"2024-12-31", true, 366}, {"2025-12-31", true, 365},
      {"2024-02-29", true, 60}, {"2025-02-29", false, 0},  {"2025-13-01", false, 0},
      {"2025-1-01", false, 0},  {"xxxx-01-01", false, 0},  {"2025-01-01x", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    auto date = ParseLocalDate(c.text);
    EXPECT_EQ(date.has_value(), c.valid) << c.text;
    // EXPECT_EQ does not stop the test, so date may still be empty here and must be checked before
    // it is read.
    if (date && c.valid) {
      EXPECT_EQ(date->dayOfYear, c.dayOfYear) << c.text;
    }
  }
}

TEST(IsoUtc, RoundTripsAndRefusesOtherForms) {
  const TimePoint t = std::chrono::sys_days{std::chrono::March / 17 / 2025} + 13h + 5min + 9s;
  // 700 ms past :09 still prints :09; fractions are cut, where rounding would give :10.
  EXPECT_EQ(IsoUtcText(t + 700ms), "2025-03-17T13:05:09Z");
  EXPECT_EQ(ParseIsoUtc("2025-03-17T13:05:09Z"), t);
  EXPECT_EQ(ParseIsoUtc("2025-03-17T13:05:09.25Z"), t);
  for (const char* bad : {"2025-03-17 13:05:09Z", "2025-03-17T13:05:09", "", "soon"})
    EXPECT_FALSE(ParseIsoUtc(bad).has_value()) << bad;
}

}  // namespace
}  // namespace vornix
