// The count of ready bonuses on the free-credits button: right from start-up after a
// time away, following the stored bonus times within a second, touching none of the
// panel's flags, glow or saved times, and letting presses through to the button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "reels/Blink.h"
#include "screens/ReadyBadge.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr const char* kBadge = "GameView/BG/Button Box/Free Credits  Button/Ready Badge";

// What the player sees: "" while the badge is hidden, else its count.
std::string BadgeShows(GameHarness& h) {
  Node* badge = h.Find(kBadge);
  Node* count = h.Find(std::string(kBadge) + "/Ready Count");
  if (!badge || !count) return "<missing>";
  const bool image = badge->GetImage()->enabled, text = count->GetText()->enabled;
  if (image != text) return "<half shown>";
  return image ? count->GetText()->text : "";
}

struct ReturnCase {
  const char* what;
  const char* returnAt;  // the first start is at GameHarness::kStartTime
  const char* shows;
};

void PrintTo(const ReturnCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadyBadgeReturnTest : public ::testing::TestWithParam<ReturnCase> {};

// A first start stores the hourly bonus 10 minutes ahead, the daily one an hour ahead
// and the video bonus at the start itself.
TEST_P(ReadyBadgeReturnTest, ShowsTheBonusesReadyOnReturnFromTheFirstFrame) {
  const ReturnCase& c = GetParam();
  const auto dir = TempDataDir();
  {
    LaunchOptions first;
    first.dataDir = dir.string();
    GameHarness h(first);
    h.Frames(2);
  }
  LaunchOptions again;
  again.dataDir = dir.string();
  again.now = c.returnAt;
  GameHarness h(again);
  h.Frames(1);
  EXPECT_EQ(BadgeShows(h), c.shows);
  const std::string stored[] = {h.prefs().GetString("hourly"), h.prefs().GetString("daily"),
                                h.prefs().GetString("video")};
  h.Advance(3);
  EXPECT_EQ(BadgeShows(h), c.shows);
  // The panel's own state is left as the panel left it.
  EXPECT_FALSE(h.game().isHourly || h.game().isDaily || h.game().isAdTimed);
  EXPECT_TRUE(h.game().freeCreditBlink->isPaused);
  EXPECT_EQ(h.prefs().GetString("hourly"), stored[0]);
  EXPECT_EQ(h.prefs().GetString("daily"), stored[1]);
  EXPECT_EQ(h.prefs().GetString("video"), stored[2]);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(TimesAway, ReadyBadgeReturnTest,
                         ::testing::Values(ReturnCase{"FiveMinutesTheVideoOnly", "2026-12-23T08:05:00Z", "1"},
                                           ReturnCase{"HalfAnHourTheVideoAndTheHourly",
                                                      "2026-12-23T08:30:00Z", "2"},
                                           ReturnCase{"ADayAllThree", "2026-12-24T08:00:00Z", "3"}));

class ReadyBadgeTest : public ::testing::Test {
 protected:
  ReadyBadgeTest() { h.Frames(1); }
  TimePoint Now() { return h.game().services().clock->UtcNow(); }
  void SetTimes(TimePoint hourly, TimePoint daily, TimePoint video) {
    h.game().hourlyDateTime = hourly;
    h.game().dailyDateTime = daily;
    h.game().videoAdDateTime = video;
  }
  GameHarness h;
};

TEST_F(ReadyBadgeTest, FollowsTheBonusTimesWithinASecond) {
  SetTimes(Now() + minutes(30), Now() + hours(5), Now() + seconds(40));
  h.Advance(1);
  EXPECT_EQ(BadgeShows(h), "");
  h.game().hourlyDateTime = Now() + std::chrono::milliseconds(500);
  h.Advance(0.4);
  EXPECT_EQ(BadgeShows(h), "");
  h.Advance(1.2);
  EXPECT_EQ(BadgeShows(h), "1");
  // A bonus collected in the panel leaves the count within a second.
  ASSERT_TRUE(h.Click("GameView/BG/Button Box/Free Credits  Button"));
  h.Frames(1);  // the countdown reports the hourly bonus ready
  ASSERT_TRUE(h.game().isHourly);
  ASSERT_TRUE(h.Click("CoverView/FreeView/Popup/HourlyButton"));
  h.Advance(1);
  EXPECT_EQ(BadgeShows(h), "");
}

TEST_F(ReadyBadgeTest, APressOnTheBadgeReachesTheButton) {
  SetTimes(Now() - seconds(1), Now() - seconds(1), Now() + seconds(40));
  h.Advance(1);
  ASSERT_EQ(BadgeShows(h), "2");
  ASSERT_TRUE(h.Click(kBadge));
  EXPECT_TRUE(h.game().isFreeView);
  EXPECT_NE(h.Find("CoverView/FreeView"), nullptr);
}

TEST(ReadyBadgeCount, OnlyTimesStrictlyBeforeNowAreReady) {
  const TimePoint now = TimePoint{} + hours(1000);
  EXPECT_EQ(ReadyBadge::CountReady(now, {now, now, now}), 0);
  EXPECT_EQ(ReadyBadge::CountReady(now, {now - seconds(1), now, now + hours(1)}), 1);
  EXPECT_EQ(ReadyBadge::CountReady(now, {now - hours(1), now - minutes(1), now - seconds(1)}), 3);
}

}  // namespace
}  // namespace vornix::test
