/*
 * Drives the manual clock through steps, an offset and a reset, and checks the system clock
 * against std::chrono and a few fixed zones. The zone tests swap ICU's process-wide default zone
 * through a shared fixture, which puts the former one back afterwards so that later tests are not
 * affected.
 */
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <string>

#include "platform/clock/ManualClock.h"
#include "platform/clock/SystemClock.h"

namespace vornix {
namespace {

using namespace std::chrono_literals;

TEST(ManualClock, MovesOnlyWhenToldAndKeepsLocalOffset) {
  const TimePoint start = std::chrono::sys_days{std::chrono::December / 31 / 2026} + 10h;
  ManualClock clock(start);
  EXPECT_EQ(clock.UtcNow(), start);
  EXPECT_EQ(clock.LocalNow(), start);

  clock.Advance(5ms);
  clock.Advance(2s);
  EXPECT_EQ(clock.UtcNow(), start + 2005ms);

  clock.SetLocalOffset(-5h);
  EXPECT_EQ(clock.LocalNow(), start + 2005ms - 5h);

  // Set replaces the time outright, dropping the 2005 ms advanced so far, but keeps the offset: 24
  // h back and 5 h behind UTC make 29 h.
  clock.Set(start - 24h);
  EXPECT_EQ(clock.UtcNow(), start - 24h);
  EXPECT_EQ(clock.LocalNow(), start - 29h);
}

class SystemClockZone : public testing::Test {
 protected:
  void TearDown() override {
    // adoptDefault takes ownership, so _saved must not be deleted here. It is null if the test
    // chose no zone.
    if (_saved) icu::TimeZone::adoptDefault(_saved);
  }

  void UseZone(const char16_t* id) {
    _saved = icu::TimeZone::createDefault();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString(id)));
  }

 private:
  icu::TimeZone* _saved = nullptr;
};

TEST(SystemClock, UtcNowFollowsTheSystemClock) {
  const SystemClock clock;
  const TimePoint before = std::chrono::system_clock::now();
  const TimePoint now = clock.UtcNow();
  const TimePoint after = std::chrono::system_clock::now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

struct ZoneCase {
  const char16_t* zone;
  std::chrono::minutes offset;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
  std::string name;
  *os << icu::UnicodeString(c.zone).toUTF8String(name);
}

class SystemClockOffset : public SystemClockZone, public testing::WithParamInterface<ZoneCase> {};

// Zones without daylight saving, so the expected offset holds all year.
TEST_P(SystemClockOffset, LocalNowIsUtcShiftedByTheZoneOffset) {
  UseZone(GetParam().zone);
  const SystemClock clock;
  // The two reads happen at slightly different moments, hence the one-second tolerance below.
  const auto difference = clock.LocalNow() - clock.UtcNow();
  EXPECT_NEAR(std::chrono::duration<double>(difference - GetParam().offset).count(), 0.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Zones, SystemClockOffset,
                         testing::Values(ZoneCase{u"Etc/UTC", 0min}, ZoneCase{u"Asia/Tokyo", 9h},
                                         ZoneCase{u"Asia/Kolkata", 5h + 30min},
                                         ZoneCase{u"America/Lima", -5h}));

}  // namespace
}  // namespace vornix
