// The player's options for seeing where a session stands: the session's time and net
// on the play screen, and wins celebrated only when they are more than the stake.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Audio.h"
#include "tests/screens/DialogFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

// Starts games with chosen comfort settings and checks what the play screen then shows and which
// sounds it plays. WithComfort writes a settings file into a temporary folder and launches a
// harness on it. The tests spin, work out the expected net or win from the change in credit, and
// compare it with the label text and the recorded sounds.
constexpr const char* kSessionNet = "GameView/BG/Session Net";

// A game started with `comfort` as the player's comfort settings.
class WithComfort {
 public:
  // The comfort argument is JSON text pasted in as it stands, so "{}" gives {"comfort": {}}. The
  // temporary stream closes at the end of its statement, so the file is complete before the
  // harness starts.
  explicit WithComfort(const std::string& comfort) : _dir(MakeTempFolder("vornix-honest")) {
    std::ofstream(_dir / "settings.json") << R"({"comfort": )" + comfort + "}";
    LaunchOptions launch;
    launch.settings = (_dir / "settings.json").string();
    h = std::make_unique<GameHarness>(launch);
    h->Frames(1);
  }
  ~WithComfort() { std::filesystem::remove_all(_dir); }
  std::string TextOf(const std::string& path) {
    Node* node = h->Find(path);
    // A missing node or text yields a marker naming the path, so a failed comparison shows what
    // was not found.
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }

  std::unique_ptr<GameHarness> h;

 private:
  std::filesystem::path _dir;
};

TEST(SessionNetTest, ShowsTheSessionsMinutesAndNetAfterEachSpin) {
  WithComfort c(R"({"showSessionNet": true})");
  EXPECT_EQ(c.TextOf(kSessionNet), "Session: 0 min · net 0");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.h->SpinAndSettle());
  // Moves the clock past the first minute, so the label has to show more than its starting 0.
  c.h->Advance(61);
  const long long net = c.h->game()._credit - 1000;
  // Only whole minutes count: 119 seconds give 1.
  const long long minutes = (long long)std::floor(c.h->world().time.gameTime / 60);
  EXPECT_GE(minutes, 1);
  EXPECT_EQ(c.TextOf(kSessionNet),
            "Session: " + std::to_string(minutes) + " min · net " + std::to_string(net));
  EXPECT_FALSE(c.h->Find(kSessionNet)->GetText()->raycastTarget);
}

TEST(SessionNetTest, IsNotThereByDefault) {
  WithComfort c(R"({})");
  // With the option unset the node must not exist at all, rather than be hidden.
  EXPECT_EQ(c.h->Find(kSessionNet), nullptr);
}

// Counts over the whole session, so callers subtract an earlier count to get one spin's sounds.
int WinSounds(GameHarness& h) {
  int n = 0;
  for (const SoundRecord& played : h.audio().Played()) n += played.clip == "Sounds/win";
  return n;
}

TEST(NetWinsOnlyTest, ASpinThatReturnsNoMoreThanItsStakeIsToldPlainlyAndPlaysNoWinSound) {
  for (bool netWinsOnly : {true, false}) {
    SCOPED_TRACE(netWinsOnly);
    WithComfort c(netWinsOnly ? R"({"celebrateNetWinsOnly": true})" : R"({})");
    // Spin until a spin pays something but no more than it staked.
    long long won = 0;
    int winSounds = 0;
    // Stops at the first spin that pays between 1 and 18, or gives up after 40 spins, which the
    // assertion after the loop reports.
    for (int spin = 0; spin < 40 && !(won > 0 && won <= 18); ++spin) {
      const long long before = c.h->game()._credit;
      const int soundsBefore = WinSounds(*c.h);
      ASSERT_TRUE(c.h->SpinAndSettle());
      // The stake of 18 is added back: a credit going from 1000 to 988 means the spin paid 6.
      won = c.h->game()._credit - before + 18;
      winSounds = WinSounds(*c.h) - soundsBefore;
      // A win above the stake sounds once under either setting.
      if (won > 18) {
        EXPECT_EQ(winSounds, 1) << "a spin that won " << won;
      }
    }
    ASSERT_TRUE(won > 0 && won <= 18) << "no spin returned its stake or less";
    EXPECT_EQ(winSounds, netWinsOnly ? 0 : 1);
    Node* line = c.h->Find("GameView/Returned Text");
    if (netWinsOnly) {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->GetText()->text, "Returned " + std::to_string(won) + " of 18");
      c.h->Advance(2.5);
      // Looked up afresh, because the node found earlier should be gone by now.
      EXPECT_EQ(c.h->Find("GameView/Returned Text"), nullptr);
    } else {
      EXPECT_EQ(line, nullptr);
    }
  }
}

}  // namespace
}  // namespace vornix::test
