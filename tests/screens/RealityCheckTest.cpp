// The reminder after a stretch of play: when it comes, what it says, and what its two
// answers do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/statistics/SpinStatistics.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "tests/screens/DialogFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

constexpr const char* kPopup = "CoverView/BG/Popup/";

// A settings file asking for a reminder every minute, in a folder of its own.
std::filesystem::path EveryMinute() {
  const auto dir = MakeTempFolder("vornix-reality-check");
  std::ofstream(dir / "settings.json") << R"({"comfort": {"realityCheckMinutes": 1}})";
  return dir;
}

class RealityCheckTest : public ::testing::Test {
 protected:
  RealityCheckTest() : h(Launch(settingsDir)) { h.Frames(1); }
  ~RealityCheckTest() override { std::filesystem::remove_all(settingsDir); }

  static LaunchOptions Launch(const std::filesystem::path& dir) {
    LaunchOptions launch;
    launch.settings = (dir / "settings.json").string();
    return launch;
  }
  Game& game() { return h.game(); }
  double Now() { return h.world().time.gameTime; }
  void AdvanceTo(double seconds) {
    while (Now() < seconds) h.Frames(1);
  }
  std::string TextOf(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }
  bool IsAsking() { return TextOf(std::string(kPopup) + "Title") == "Reality Check"; }
  int OpenBoxes() {
    int n = 0;
    for (auto& child : h.Find("CoverView")->Children())
      n += !child->IsMarkedForDestroy() && child->GetImage();
    return n;
  }
  // "Keep playing", then the frame that takes the question down.
  void KeepPlaying() {
    ASSERT_TRUE(h.Click(std::string(kPopup) + "Ok"));
    ASSERT_FALSE(IsAsking());
  }

  std::filesystem::path settingsDir = EveryMinute();
  GameHarness h;
};

TEST_F(RealityCheckTest, ComesAfterAMinuteOfPlayAndKeepPlayingStartsTheNextMinute) {
  ASSERT_TRUE(h.SpinAndSettle());
  ASSERT_TRUE(h.SpinAndSettle());
  const long long staked = 2 * 6LL * game()._bet;
  const long long won = game()._credit - Game::CREDITS + staked;
  AdvanceTo(59.9);
  EXPECT_FALSE(IsAsking());
  AdvanceTo(60.02);
  ASSERT_TRUE(IsAsking());
  const Culture& culture = *game().services().culture;
  EXPECT_EQ(TextOf(std::string(kPopup) + "Body"),
            "You have been playing for 1 minute.\nThis session you staked " + culture.FormatN0(staked) +
                " credits and won " + culture.FormatN0(won) + ".");
  EXPECT_EQ(TextOf(std::string(kPopup) + "Ok/OkLabel"), "Keep playing");
  EXPECT_EQ(TextOf(std::string(kPopup) + "Cancel/CancelLabel"), "Take a break");

  KeepPlaying();
  const double answered = Now();
  EXPECT_FALSE(h.world().IsQuitRequested());
  EXPECT_TRUE(h.SpinAndSettle());  // play goes on
  AdvanceTo(answered + 59.9);
  EXPECT_FALSE(IsAsking());
  AdvanceTo(answered + 60.05);
  ASSERT_TRUE(IsAsking());
  EXPECT_EQ(TextOf(std::string(kPopup) + "Body").rfind("You have been playing for 2 minutes.\n", 0), 0u);
}

TEST_F(RealityCheckTest, WaitsForTheSpinToSettleAndForOtherBoxesToClose) {
  AdvanceTo(59.5);
  ASSERT_TRUE(h.Click("GameView/BG/Button Box/Spin Button"));
  AdvanceTo(60.5);
  ASSERT_TRUE(game().isSpinning);
  while (game().isSpinning) {
    EXPECT_FALSE(IsAsking());
    h.Frames(1);
  }
  EXPECT_TRUE(IsAsking());  // in the frame the spin settled

  KeepPlaying();
  const double due = Now() + 60;
  AdvanceTo(due - 1);
  game().ShowGameInfo();
  AdvanceTo(due + 5);
  EXPECT_FALSE(IsAsking());
  EXPECT_EQ(OpenBoxes(), 1);
  ASSERT_TRUE(h.Click("CoverView/InfoScreen/Popup/Close"));
  h.Frames(1);
  EXPECT_TRUE(IsAsking());
  // Left unanswered it never comes a second time over itself.
  AdvanceTo(due + 65);
  EXPECT_EQ(OpenBoxes(), 1);
}

TEST_F(RealityCheckTest, TakeABreakAsksTheHostToEndTheRunAndThePeriodsGoOnIfItDoesNot) {
  ASSERT_TRUE(h.SpinAndSettle());
  AdvanceTo(60.1);
  ASSERT_TRUE(IsAsking());
  EXPECT_FALSE(h.world().IsQuitRequested());
  ASSERT_TRUE(h.Click(std::string(kPopup) + "Cancel"));
  const double answered = Now();
  EXPECT_TRUE(h.world().IsQuitRequested());
  EXPECT_EQ(h.session().statistics().AllTime().spins, 1);
  // A host that goes on all the same (this harness, a web page) is asked again a period later.
  EXPECT_FALSE(IsAsking());
  AdvanceTo(answered + 60.05);
  EXPECT_TRUE(IsAsking());
}

}  // namespace
}  // namespace vornix::test
