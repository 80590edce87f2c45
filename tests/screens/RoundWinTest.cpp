// What a round won, drawn over the play screen: each machine's amount, the badges of
// identical lines, the plate behind the result word, the celebration of a big win and
// the coins of a paid bonus. None of it takes a touch or changes what the round does.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/engine/Particles.h"
#include "screens/BigWinCelebration.h"
#include "screens/RoundWin.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

constexpr const char* kSpin = "GameView/BG/Button Box/Spin Button";
constexpr const char* kCelebration = "BigWinView/Celebration";
// First spins at bet 3 from a fresh data folder: seed 129 wins 2,430 (135 times the
// stake) on machines 3 and 5; seed 22 wins 60 on machines 0 and 4 with identical lines.
constexpr std::uint64_t kBigWinSeed = 129;
constexpr std::uint64_t kTwinsSeed = 22;

LaunchOptions Launch(std::uint64_t seed, bool reducedMotion = false) {
  LaunchOptions launch;
  launch.seed = seed;
  launch.now = "2026-12-23T10:00:00Z";
  launch.ads = "none";
  launch.reducedMotion = reducedMotion;
  return launch;
}

void Collect(Node& node, const std::string& name, std::vector<Node*>& out) {
  if (node.name == name) out.push_back(&node);
  for (const auto& child : node.Children()) Collect(*child, name, out);
}

std::vector<Node*> Named(GameHarness& h, const std::string& name) {
  std::vector<Node*> out;
  for (const auto& root : h.world().Roots()) Collect(*root, name, out);
  return out;
}

bool AnyReelMoving(const Game& game) {
  for (int status : game._machineStatus)
    if (status == 1) return true;
  return false;
}

// Presses Spin and runs frames until the last reel has stopped and the round is paid.
void SpinUntilStopped(GameHarness& h) {
  ASSERT_TRUE(h.Click(kSpin));
  ASSERT_TRUE(AnyReelMoving(h.game()));
  for (int i = 0; i < 60 * 20 && AnyReelMoving(h.game()); ++i) h.Frames(1);
  ASSERT_FALSE(AnyReelMoving(h.game()));
}

long long Amount(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return std::stoll(digits);
}

nlohmann::json CelebrationState(GameHarness& h) {
  Node* node = h.Find(kCelebration);
  if (!node) return nullptr;
  return node->GetComponent<BigWinCelebration>()->Describe();
}

TEST(RoundWinTest, EachWinningMachineShowsItsOwnAmountAndTheyAddUpToTheWin) {
  for (std::uint64_t seed : {kBigWinSeed, kTwinsSeed}) {
    SCOPED_TRACE(seed);
    GameHarness h(Launch(seed));
    h.Frames(1);
    SpinUntilStopped(h);
    const Game& game = h.game();
    std::vector<Node*> wins = Named(h, "Machine Win");
    int winning = 0;
    for (int m = 0; m < Game::MACHINE; ++m) winning += game._machineWin[m] > 0;
    ASSERT_EQ(int(wins.size()), winning);
    long long sum = 0;
    for (Node* win : wins) {
      const std::string text = win->GetText()->text;
      EXPECT_EQ(text.front(), '+') << text;
      const int machine = win->GetComponent<AfterResultFade>()->Describe()["machine"];
      EXPECT_EQ(Amount(text), game._machineWin[machine]) << text;
      EXPECT_EQ(win->Parent(), game.panelBox.Get());
      sum += Amount(text);
    }
    EXPECT_EQ(sum, game._win);
    // Under a big win's celebration they wait for it to go, then hold and fade.
    EXPECT_EQ(h.Find(kCelebration) != nullptr, seed == kBigWinSeed);
    for (int frame = 0; frame < 60 * 5 && h.Find(kCelebration); ++frame) {
      EXPECT_EQ(Named(h, "Machine Win").size(), wins.size()) << "frame " << frame;
      h.Frames(1);
    }
    ASSERT_EQ(h.Find(kCelebration), nullptr);
    h.Advance(AfterResultFade::kHoldSeconds - 0.1);
    EXPECT_EQ(Named(h, "Machine Win").size(), wins.size());
    h.Advance(AfterResultFade::kFadeSeconds + 0.2);
    EXPECT_TRUE(Named(h, "Machine Win").empty());
  }
}

TEST(RoundWinTest, MachinesOfAnIdenticalGroupCarryTheSameBadge) {
  GameHarness h(Launch(kTwinsSeed));
  h.Frames(1);
  SpinUntilStopped(h);
  ASSERT_EQ(h.game()._identicals, (std::vector<std::vector<int>>{{0, 4}}));
  std::vector<Node*> badges = Named(h, "Identical Badge");
  ASSERT_EQ(badges.size(), 2u);
  for (Node* badge : badges) {
    EXPECT_EQ(badge->GetText()->text, "\u00d72");
    EXPECT_FALSE(badge->GetImage()->raycastTarget);
  }
  EXPECT_EQ(badges[0]->GetImage()->color, badges[1]->GetImage()->color);
  std::vector<int> machines;
  machines.reserve(badges.size());
  for (Node* badge : badges)
    machines.push_back(badge->GetComponent<AfterResultFade>()->Describe()["machine"]);
  EXPECT_EQ(machines, (std::vector<int>{0, 4}));
  // The result word ("TWINS!") keeps its node and size, with the plate drawn under it.
  Node* word = h.game().show.Get();
  ASSERT_NE(word, nullptr);
  ASSERT_FALSE(word->Children().empty());
  Node& plate = *word->Children().front();
  EXPECT_EQ(plate.name, "Result Plate");
  EXPECT_TRUE(plate.drawsUnderParent);
  EXPECT_EQ(word->size, word->GetImage()->sprite->nativeSize);
  EXPECT_EQ(h.Find(kCelebration), nullptr);  // 60 is not 15 times the stake of 18
}

TEST(RoundWinTest, ABigWinCelebratesUntilAPressWhichStillReachesTheSpinButton) {
  struct Case {
    const char* name;
    double pressAfter;    // seconds after the last reel stopped
    bool nextSpinStarts;  // the round has ended by then, so Spin spins
  };
  const Case cases[] = {{"during the count-up", 0.05, false}, {"after the round", 1.2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h(Launch(kBigWinSeed));
    h.Frames(1);
    SpinUntilStopped(h);
    const Game& game = h.game();
    ASSERT_EQ(game._win, 2430);
    h.Advance(c.pressAfter);
    Node* layer = h.Find("BigWinView");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->ActiveInHierarchy());
    const nlohmann::json state = CelebrationState(h);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["title"], "HUGE WIN");  // 135 times the stake
    EXPECT_EQ(game.isSpinning, !c.nextSpinStarts);
    const long long credit = game._credit;
    ASSERT_TRUE(h.Click(kSpin));
    EXPECT_EQ(h.Find(kCelebration), nullptr);
    EXPECT_EQ(AnyReelMoving(game), c.nextSpinStarts);
    EXPECT_EQ(game._credit, c.nextSpinStarts ? credit - 18 : credit);
  }
}

TEST(RoundWinTest, TheCelebrationEndsByItselfAndWithReducedMotionStandsStill) {
  struct Case {
    bool reduced;
    double longest;  // seconds
  };
  for (const Case& c :
       {Case{false, BigWinCelebration::kLongestSeconds}, Case{true, BigWinCelebration::kReducedSeconds}}) {
    SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
    GameHarness h(Launch(kBigWinSeed, c.reduced));
    h.Frames(1);
    SpinUntilStopped(h);
    Node* amount = h.Find(std::string(kCelebration) + "/Amount");
    ASSERT_NE(amount, nullptr);
    // Reduced: the final amount at once and no coins; full: counting up with the credits.
    EXPECT_EQ(amount->GetText()->text == "2,430", c.reduced);
    EXPECT_EQ(h.Find(std::string(kCelebration) + "/Coins") == nullptr, c.reduced);
    h.Advance(c.longest - 0.2);
    if (c.reduced) {
      EXPECT_NE(h.Find(kCelebration), nullptr);
    }
    h.Advance(0.3);
    EXPECT_EQ(h.Find(kCelebration), nullptr);
  }
}

TEST(RoundWinTest, APaidBonusSendsCoinsFromItsButtonToTheCounter) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    GameHarness h(Launch(1, reduced));
    h.Frames(1);
    Game& game = h.game();
    game.hourlyDateTime = game.services().clock->UtcNow() - std::chrono::seconds(1);
    ASSERT_TRUE(h.Click("GameView/BG/Button Box/Free Credits  Button"));
    const long long credit = game._credit;
    ASSERT_TRUE(h.Click("CoverView/FreeView/Popup/HourlyButton"));
    EXPECT_EQ(game._credit, credit + Game::HOURLY_REWARD);
    Node* flight = h.Find("CoinsView/Coin Flight");
    if (reduced) {
      EXPECT_EQ(flight, nullptr);
      continue;
    }
    ASSERT_NE(flight, nullptr);
    EXPECT_GT(flight->GetComponent<ParticleEffect>()->Live(), 0);
    h.Advance(1.5);
    EXPECT_EQ(h.Find("CoinsView/Coin Flight"), nullptr);
  }
}

}  // namespace
}  // namespace vornix::test
