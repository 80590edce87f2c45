// What a screen reader hears: each spin's result once, a box when it opens (not while
// it stays open), and the bonus countdowns in words.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Announcer.h"
#include "game/Game.h"
#include "platform/clock/Clock.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

constexpr const char* kFreeCreditsButton = "GameView/BG/Button Box/Free Credits  Button";
constexpr const char* kFreeViewClose = "CoverView/FreeView/Close";

// From a fresh data folder at bet 3, seed 129's first spin wins 2,430.
LaunchOptions Launch() {
  LaunchOptions launch;
  launch.seed = 129;
  launch.ads = "none";
  return launch;
}

TEST(AnnouncerTest, EachSpinsResultIsSaidOnceWhenItIsPaid) {
  GameHarness h(Launch());
  h.Frames(1);
  Announcer announcer;
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "");  // the game as it starts is not news
  ASSERT_TRUE(h.SpinAndSettle());
  // Said in the frame the spin was paid; the harness ran further frames since.
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "Won 2,430. Credits 3,412.");
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "");

  h.game()._win = 0;
  EXPECT_EQ(Announcer::SpinResult(h.game()), "No win. Credits 3,412.");
}

TEST(AnnouncerTest, ABoxIsSaidWhenItOpensAndAgainWhenItOpensAgain) {
  GameHarness h(Launch());
  h.Frames(1);
  Announcer announcer;
  announcer.Watch(h.game(), h.world());
  ASSERT_TRUE(h.Click(kFreeCreditsButton));
  h.Frames(2);
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "Free credits open.");
  h.Frames(30);
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "");
  ASSERT_TRUE(h.Click(kFreeViewClose));
  h.Advance(2);
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "");
  ASSERT_TRUE(h.Click(kFreeCreditsButton));
  h.Frames(2);
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "Free credits open.");
}

TEST(AnnouncerTest, AMessageBoxIsReadAsItsTitleAndTextWithoutMarkup) {
  GameHarness h(Launch());
  h.Frames(1);
  Announcer announcer;
  announcer.Watch(h.game(), h.world());
  h.game().ShowAlert("CREDITS<i>!</i>", "You've earned 250 credits.", "COLLECT", nullptr, true, "");
  h.Frames(1);
  EXPECT_EQ(announcer.Watch(h.game(), h.world()), "CREDITS! You've earned 250 credits.");
}

TEST(AnnouncerTest, CountdownsSayReadyOrTheWholeMinutesLeftRoundedUp) {
  using namespace std::chrono;
  GameHarness h(Launch());
  h.Frames(1);
  Game& game = h.game();
  const TimePoint now = game.services().clock->UtcNow();
  struct Case {
    seconds hourly, daily, video;
    const char* said;
  } cases[] = {
      {seconds(-1), seconds(-3600), seconds(-1), "Hourly bonus ready. Daily bonus ready. Video bonus ready."},
      {seconds(1), seconds(60), seconds(61),
       "Hourly bonus in 1 minute. Daily bonus in 1 minute. Video bonus in 2 minutes."},
      {minutes(65), hours(23) + minutes(59) + seconds(1), seconds(-1),
       "Hourly bonus in 1 hour, 5 minutes. Daily bonus in 24 hours. Video bonus ready."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    game.hourlyDateTime = now + c.hourly;
    game.dailyDateTime = now + c.daily;
    game.videoAdDateTime = now + c.video;
    EXPECT_EQ(Announcer::Countdowns(game, now), c.said);
  }
}

}  // namespace
}  // namespace vornix::test
