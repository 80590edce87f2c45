// Start-up: the saved state a launch reads, and what it writes back.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

using namespace std::chrono_literals;

class StartupTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = TempDataDir();
  ~StartupTest() override { std::filesystem::remove_all(dir); }

  // At the harness's start time, or at `now` (ISO 8601 UTC).
  std::unique_ptr<GameHarness> Launch(const std::string& now = "") {
    LaunchOptions options;
    options.dataDir = dir.string();
    options.now = now;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Frames(1);  // the start hook runs in the first frame
    return harness;
  }
  static TimePoint Start() {
    std::tm tm{};
    strptime(GameHarness::kStartTime, "%Y-%m-%dT%H:%M:%S", &tm);
    return std::chrono::system_clock::from_time_t(timegm(&tm));
  }
};

TEST_F(StartupTest, FirstLaunchGivesTheNewPlayersState) {
  auto h = Launch();
  Game& g = h->game();
  EXPECT_EQ(g._credit, 1000);
  EXPECT_EQ(g._bet, 3);
  EXPECT_EQ(g._spinCount, 0);
  EXPECT_TRUE(g.isSound);
  EXPECT_FALSE(g.isReview);
  // The clock has moved by the first frame; bonus times are taken at the start hook.
  const TimePoint now = g.services().clock->UtcNow();
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(g.hourlyDateTime),
            std::chrono::floor<std::chrono::seconds>(now + 10min));
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(g.dailyDateTime),
            std::chrono::floor<std::chrono::seconds>(now + 1h));
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(g.videoAdDateTime),
            std::chrono::floor<std::chrono::seconds>(now));
  for (int m = 0; m < Game::MACHINE; ++m) {
    EXPECT_EQ(g._reelIndex[m], (std::array<int, 3>{10, 0, 6})) << "machine " << m;
    // The payline reads row 1 of each reel: 2, 1, 6.
    EXPECT_EQ(g.REEL[0][g._reelIndex[m][0]], 2);
    EXPECT_EQ(g.REEL[1][g._reelIndex[m][1]], 1);
    EXPECT_EQ(g.REEL[2][g._reelIndex[m][2]], 6);
  }
  EXPECT_EQ(h->prefs().GetInt("OpenCount", 0), 1);
  // The first launch's bonus times persist.
  EXPECT_FALSE(h->prefs().GetString("hourly").empty());
}

TEST_F(StartupTest, StripsHoldTheirSymbolCounts) {
  auto h = Launch();
  for (const auto& strip : h->game().REEL) {
    int counts[7] = {};
    for (int s : strip) ++counts[s];
    EXPECT_EQ(counts[0], 15);
    EXPECT_EQ(counts[1], 1);
    for (int s = 2; s <= 5; ++s) EXPECT_EQ(counts[s], 3);
    EXPECT_EQ(counts[6], 2);
    EXPECT_EQ(strip[0], 1);
  }
}

TEST_F(StartupTest, RestartKeepsEverythingSavedAndCountsLaunches) {
  TimePoint hourly;
  {
    auto h = Launch();
    hourly = h->game().hourlyDateTime;
    h->prefs().SetLong("Credit", 5'000'000'000LL);  // above the 32-bit range
    h->prefs().SetInt("Bet", 2);
    h->prefs().SetInt("SpinCount", 41);
    h->prefs().SetString("Reel4", "3|17|29");
    h->prefs().SetString("isSound", "False");
  }
  auto h = Launch();
  Game& g = h->game();
  EXPECT_EQ(g._credit, 5'000'000'000LL);
  EXPECT_EQ(g._bet, 2);
  EXPECT_EQ(g._spinCount, 41);
  EXPECT_FALSE(g.isSound);
  EXPECT_EQ(g._reelIndex[3], (std::array<int, 3>{3, 17, 29}));
  EXPECT_EQ(g._reelIndex[2], (std::array<int, 3>{10, 0, 6}));
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(g.hourlyDateTime),
            std::chrono::floor<std::chrono::seconds>(hourly));
  EXPECT_EQ(h->prefs().GetInt("OpenCount", 0), 2);
}

TEST_F(StartupTest, UnreadableSavedValuesFallBackToTheirDefaults) {
  {
    auto h = Launch();
    h->prefs().SetString("hourly", "not a date");
    h->prefs().SetString("Bet", "7");         // no bet the game can make
    h->prefs().SetString("Reel1", "3|99|1");  // a position off the strip
    h->prefs().SetString("Reel2", "4|5");
    h->prefs().SetString("Credit", "12abc");
  }
  auto h = Launch();
  Game& g = h->game();
  const TimePoint now = g.services().clock->UtcNow();
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(g.hourlyDateTime),
            std::chrono::floor<std::chrono::seconds>(now + 10min));
  EXPECT_EQ(g._bet, 3);
  EXPECT_EQ(g._credit, 1000);
  EXPECT_EQ(g._reelIndex[0], (std::array<int, 3>{10, 0, 6}));
  EXPECT_EQ(g._reelIndex[1], (std::array<int, 3>{10, 0, 6}));
  // The default is written back in a form that reads again.
  EXPECT_TRUE(g.services().culture->ParseGeneralDateTime(h->prefs().GetString("hourly")).has_value());
}

// A stored date the game cannot hold (the year 9999, or before 1970) reads as its key's
// default and is written back, like one that does not parse.
TEST_F(StartupTest, StoredDatesOutsideTheGamesYearsReadAsTheirDefaults) {
  const TimePoint now = Start();
  for (const char* year : {"9999", "2201", "1969"}) {
    {
      auto h = Launch();
      std::string text = h->game().services().culture->FormatGeneralDateTime(now);
      ASSERT_NE(text.find("2026"), std::string::npos) << text;
      text.replace(text.find("2026"), 4, year);
      h->prefs().SetString("daily", text);
    }
    auto h = Launch();
    const TimePoint launched = h->game().services().clock->UtcNow();
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(h->game().dailyDateTime),
              std::chrono::floor<std::chrono::seconds>(launched + 1h))
        << year;
    EXPECT_EQ(h->prefs().GetString("daily"),
              h->game().services().culture->FormatGeneralDateTime(h->game().dailyDateTime))
        << year;
  }
}

// Stored booleans read as a boolean text parse reads them; anything else is the default.
TEST_F(StartupTest, StoredBooleansParseInAnyCaseAndSpacing) {
  const struct {
    const char* stored;
    bool isSound;   // default true
    bool isReview;  // default false
  } cases[] = {
      {"True", true, true},    {"False", false, false},    {"true", true, true}, {"FALSE", false, false},
      {" tRuE\t", true, true}, {"\nfalse ", false, false}, {"yes", true, false}, {"1", true, false},
      {"True!", true, false},  {"Tru e", true, false},
  };
  for (const auto& c : cases) {
    {
      auto h = Launch();
      h->prefs().SetString("isSound", c.stored);
      h->prefs().SetString("isReview1.1", c.stored);
    }
    auto h = Launch();
    EXPECT_EQ(h->game().isSound, c.isSound) << "'" << c.stored << "'";
    EXPECT_EQ(h->game().isReview, c.isReview) << "'" << c.stored << "'";
  }
}

// Collected at the start time, then started with the clock set back: a bonus time
// further ahead than its own wait becomes now plus the wait, is saved so and named on
// stderr, so no bonus stays locked longer than its wait.
TEST_F(StartupTest, AClockSetBackLocksNoBonusLongerThanItsWait) {
  const struct {
    const char* back;
    const char* startedAt;
    bool isTakenAsNowPlusWait;
  } cases[] = {
      {"not set back", "2026-12-23T08:00:00Z", false},
      {"an hour", "2026-12-23T07:00:00Z", true},
      {"a day", "2026-12-22T08:00:00Z", true},
      {"a year", "2025-12-23T08:00:00Z", true},
  };
  const struct {
    const char* key;
    TimePoint Game::*field;
    std::chrono::seconds wait;
  } bonuses[] = {{"hourly", &Game::hourlyDateTime, 60min},
                 {"daily", &Game::dailyDateTime, 24h},
                 {"video", &Game::videoAdDateTime, 1min}};
  const auto floorSeconds = [](TimePoint t) { return std::chrono::floor<std::chrono::seconds>(t); };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
      auto h = Launch();
      for (const auto& b : bonuses) h->prefs().SetString(b.key, h->game().DateTimeText(Start() + b.wait));
    }
    ::testing::internal::CaptureStderr();
    auto h = Launch(c.startedAt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    Game& g = h->game();
    const TimePoint now = g.services().clock->UtcNow();
    for (const auto& b : bonuses) {
      const TimePoint expected = c.isTakenAsNowPlusWait ? now + b.wait : Start() + b.wait;
      EXPECT_EQ(floorSeconds(g.*b.field), floorSeconds(expected)) << c.back << ": " << b.key;
      EXPECT_EQ(h->prefs().GetString(b.key), g.DateTimeText(g.*b.field)) << c.back << ": " << b.key;
      EXPECT_EQ(log.find(std::string("the saved \"") + b.key + "\" bonus time lies") != std::string::npos,
                c.isTakenAsNowPlusWait)
          << c.back << ": " << log;
    }
  }
}

}  // namespace
}  // namespace vornix::test
