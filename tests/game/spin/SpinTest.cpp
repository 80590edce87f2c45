// A spin from the button to the saved result, played through the harness.
#include <gtest/gtest.h>

#include <limits>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/SpinDraw.h"
#include "platform/random/ScriptedRandom.h"
#include "reels/Effect.h"
#include "reels/Number.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

using Positions = std::array<int, 3>;
// Strip positions showing a symbol on the payline of reels 0, 1, 2.
constexpr Positions kSevens{10, 8, 4};
// Pays nothing. Two machines on this line do not form a group, although their symbols are the
// same.
constexpr Positions kBlanks{1, 1, 1};
// Pays 2 x bet, as win type 9.
constexpr Positions kSixBlankFour{2, 1, 2};
// Pays 10 x bet, as win type 5. One symbol lies at a different position on each reel, so the three
// numbers differ.
constexpr Positions kThreeFives{6, 2, 10};
// Pays 5 x bet, as win type 8.
constexpr Positions kSixSixBlank{2, 10, 1};

// The draws of a player's very first spin (a streak always starts) that land every
// machine on the given positions through free draws, after those of the start-up.
std::vector<int> FirstSpinDraws(const std::array<Positions, 6>& machines) {
  // The game takes the values strictly in this order, so one draw more or less in the start-up or
  // the streak rule would shift every reel behind it.
  std::vector<int> draws = StartUpDraws();
  draws.push_back(5);  // streak length
  for (const auto& p : machines)
    for (int r = 0; r < 3; ++r) {
      // A running streak has the threshold 60, so 0 is below it and the next value is used as the
      // position itself. Six machines of three reels take 36 values in this way.
      draws.push_back(0);  // below the threshold: a free draw
      draws.push_back(p[r]);
    }
  return draws;
}

class SpinTest : public ::testing::Test {
 protected:
  std::unique_ptr<GameHarness> Start(const std::array<Positions, 6>& machines, long long credit = 1000,
                                     int bet = 3) {
    auto random = std::make_shared<ScriptedRandom>(FirstSpinDraws(machines), 7);
    auto h = std::make_unique<GameHarness>(LaunchOptions{}, random);
    h->Frames(1);
    // Written straight into the running game after its start-up frame, so neither the saved values
    // nor the buttons decide what the spin begins with.
    h->game()._credit = credit;
    h->game()._bet = bet;
    return h;
  }
  int Played(GameHarness& h, const std::string& clip) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& s : h.audio().Played()) n += s.clip == clip;
    return n;
  }
};

TEST_F(SpinTest, SixIdenticalSevensPayTheSextupletBonus) {
  auto h = Start({kSevens, kSevens, kSevens, kSevens, kSevens, kSevens});
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  Game& g = h->game();
  EXPECT_TRUE(g.isSpinning);
  // The whole result is known when the button press returns; the reels only play it out. That lets
  // tests check wins before a single frame has passed.
  EXPECT_EQ(g._win, 8640);
  // Sevens pay 240 x 3 = 720, doubled to 1440 for being in the group.
  for (int m = 0; m < 6; ++m) EXPECT_EQ(g._machineWin[m], 1440);
  EXPECT_EQ(g._identicals, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}}));
  // At most 600 frames, ten seconds at 60 Hz, so a picture that never comes fails the next line
  // instead of hanging the test.
  for (int i = 0; i < 60 * 10 && !g.show; ++i) h->Frames(1);
  ASSERT_TRUE(g.show);
  EXPECT_EQ(g.show->GetImage()->sprite->path, "Images/txt_sextuplets");
  for (int i = 0; i < 60 * 20 && g.isSpinning; ++i) h->Frames(1);
  EXPECT_FALSE(g.isSpinning);
  // The stake is 6 machines x bet 3 = 18, which gives 9622.
  EXPECT_EQ(g._credit, 1000 - 18 + 8640);
  EXPECT_EQ(g.creditNumber->Value(), g._credit);
  EXPECT_EQ(h->prefs().GetLong("Credit", 0), g._credit);
  EXPECT_EQ(h->prefs().GetLong("WinAll", 0), 8640);
  // The saved keys count machines from 1, so this is machine 5, with its three positions joined by
  // bars.
  EXPECT_EQ(h->prefs().GetString("Reel6"), "10|8|4");
  EXPECT_GT(Played(*h, "Sounds/credit"), 0);
  // Six winning machines still play the win sound once.
  EXPECT_EQ(Played(*h, "Sounds/win"), 1);
}

// Saved amounts and counts at their type's limit stop there when a win or a spin is
// added: nothing wraps into a negative credit or count.
TEST_F(SpinTest, AmountsAndCountsAtTheirLimitStayThere) {
  constexpr long long kMaxLong = std::numeric_limits<long long>::max();
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  // Each case puts one value at its limit and leaves the others ordinary, so a failure names the
  // sum that wrapped. With the credit at its limit, taking 18 and adding 8640 would pass the
  // largest value, so it must stop there.
  const struct {
    const char* what;
    long long credit, winAll;
    int spinCount;
    std::vector<int> streakDraws;  // what the lucky-streak rule draws before the reels
    long long creditAfter, winAllAfter;
    int spinCountAfter;
  } cases[] = {
      {"credit", kMaxLong, 0, 0, {}, kMaxLong, 8640, 1},
      {"total of wins", 1000, kMaxLong, 0, {}, 1000 - 18 + 8640, kMaxLong, 1},
      // A count above 0 with 1000 credits draws once (0: a streak starts).
      {"spin count", 1000, 0, kMaxInt, {0}, 1000 - 18 + 8640, 8640, kMaxInt},
  };
  for (const auto& c : cases) {
    const auto dir = TempDataDir();
    LaunchOptions options;
    options.dataDir = dir.string();
    {
      // A first session writes the amounts to the data directory, and the session under test loads
      // them as a returning player's.
      GameHarness first(options);
      first.Frames(1);
      first.prefs().SetLong("Credit", c.credit);
      first.prefs().SetLong("WinAll", c.winAll);
      first.prefs().SetInt("SpinCount", c.spinCount);
      // At its limit in every case, so that the second start is checked for leaving it there.
      first.prefs().SetInt("OpenCount", kMaxInt);
    }
    // The start-up's draws, then the streak rule's, then the spin's.
    const auto spin = FirstSpinDraws({kSevens, kSevens, kSevens, kSevens, kSevens, kSevens});
    // FirstSpinDraws begins with the start-up's draws, so their number is the place to cut. The
    // spin count case then reads: start-up, 0 to start a streak, 5 for its length, then the reels.
    const auto startUp = long(StartUpDraws().size());
    std::vector<int> draws(spin.begin(), spin.begin() + startUp);
    draws.insert(draws.end(), c.streakDraws.begin(), c.streakDraws.end());
    draws.insert(draws.end(), spin.begin() + startUp, spin.end());
    GameHarness h(options, std::make_shared<ScriptedRandom>(draws, 7));
    h.Frames(1);
    // Confirms that the stored credit was loaded before the spin changes it.
    ASSERT_EQ(h.game()._credit, c.credit) << c.what;
    ASSERT_TRUE(h.SpinAndSettle()) << c.what;
    Game& g = h.game();
    EXPECT_EQ(g._win, 8640) << c.what;
    EXPECT_EQ(g._credit, c.creditAfter) << c.what;
    EXPECT_EQ(g.creditNumber->Value(), c.creditAfter) << c.what;
    EXPECT_EQ(g._spinCount, c.spinCountAfter) << c.what;
    EXPECT_EQ(h.prefs().GetLong("Credit", 0), c.creditAfter) << c.what;
    EXPECT_EQ(h.prefs().GetLong("WinAll", 0), c.winAllAfter) << c.what;
    EXPECT_EQ(h.prefs().GetInt("SpinCount", 0), c.spinCountAfter) << c.what;
    EXPECT_EQ(h.prefs().GetInt("OpenCount", 0), kMaxInt) << c.what;
    std::filesystem::remove_all(dir);
  }
}

TEST_F(SpinTest, TwoGroupsDoubleEachMachineAndTheLastGroupPicksThePicture) {
  auto h = Start({kSixBlankFour, kThreeFives, kBlanks, kSixBlankFour, kThreeFives, kBlanks}, 1000, 1);
  ASSERT_TRUE(h->SpinAndSettle());
  Game& g = h->game();
  // Machines 2 and 5 show the same blanks but win nothing, so they are in no group. The groups
  // stand in the order of their first machine.
  EXPECT_EQ(g._identicals, (std::vector<std::vector<int>>{{0, 3}, {1, 4}}));
  EXPECT_EQ(g._machineWin, (std::vector<int>{4, 20, 0, 4, 20, 0}));  // 2 and 10 at bet 1, doubled
  // 4 + 20 + 4 + 20 = 48.
  EXPECT_EQ(g._win, 48);
}

TEST_F(SpinTest, DifferentLinesOfTheSameWinDoNotGroup) {
  // Both machines win the same amount, but with a different reel at position 0. Grouping needs the
  // same line, not just the same win.
  auto h = Start({Positions{0, 8, 4}, Positions{10, 0, 4}, kBlanks, kBlanks, kBlanks, kBlanks}, 1000, 2);
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  Game& g = h->game();
  EXPECT_TRUE(g._identicals.empty());
  // 480 each, not doubled, because there is no group.
  EXPECT_EQ(g._machineWin[0], 240 * 2);
  EXPECT_EQ(g._machineWin[1], 240 * 2);
  for (int i = 0; i < 60 * 10 && !g.show; ++i) h->Frames(1);
  ASSERT_TRUE(g.show);
  EXPECT_EQ(g.show->GetImage()->sprite->path, "Images/txt_triple");
}

TEST_F(SpinTest, PairOfSixesPaysFiveTimesTheBetWithoutAResultText) {
  auto h = Start({kSixSixBlank, kBlanks, kBlanks, kBlanks, kBlanks, kBlanks}, 1000, 2);
  Game& g = h->game();
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  // 5 x bet 2 = 10.
  EXPECT_EQ(g._win, 10);
  EXPECT_EQ(g._winType[0][0], 8);
  // Marks the reels that take part in the win: the two sixes, but not the blank on the last reel.
  EXPECT_EQ(g._paylineWin[0][0], (std::vector<int>{1, 1, 0}));
  // Waits for machines 0 and 5, the first and the last, before the covers are read.
  for (int i = 0; i < 60 * 10 && g._machineStatus[5] + g._machineStatus[0] > 0; ++i) h->Frames(1);
  EXPECT_EQ(g._covers[0]->times, 2);
  EXPECT_TRUE(g._covers[0]->isRunningEffect);
  EXPECT_FALSE(g._covers[1]->isRunningEffect);
  // The covers flash for this win, but no result picture is shown.
  EXPECT_FALSE(g.show);
}

TEST_F(SpinTest, CoversFlashFiveTimesForTopWinsThreeForBarsAndTwiceForSixes) {
  struct Row {
    Positions positions;
    int winType, flashes;
  };
  // One row for each machine, so a single spin covers six win types. All six lines differ, which
  // keeps groups out of it.
  const Row rows[] = {
      {{8, 4, 8}, 3, 5},                         // triple bars
      {{4, 6, 2}, 4, 5},                         // double bars
      {kThreeFives, 5, 3},  {{8, 6, 10}, 7, 3},  // any bars
      {kSixSixBlank, 8, 2}, {kSixBlankFour, 9, 2},
  };
  std::array<Positions, 6> machines{};
  for (int m = 0; m < 6; ++m) machines[m] = rows[m].positions;
  auto h = Start(machines, 1000, 1);
  Game& g = h->game();
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  // The covers get their number of flashes by the time the line effect runs, so the test waits for
  // that flag.
  for (int i = 0; i < 60 * 10 && !g.isRunLineEffect; ++i) h->Frames(1);
  ASSERT_TRUE(g.isRunLineEffect);
  for (int m = 0; m < 6; ++m) {
    EXPECT_EQ(g._winType[m][0], rows[m].winType) << m;
    EXPECT_EQ(g._covers[m]->times, rows[m].flashes) << m;
  }
}

TEST_F(SpinTest, LosingSpinEndsInsideThePayoutAndSavesTheStake) {
  auto h = Start({kBlanks, kBlanks, kBlanks, kBlanks, kBlanks, kBlanks}, 1000, 3);
  Game& g = h->game();
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  // The stake leaves the display with the press, before the reels stop: 1000 - 18 = 982.
  EXPECT_EQ(g.creditNumber->Value(), 982);
  int stopSpins = 0;
  // The counter counts frames and ends the loop after 1200, so a spin that never finishes fails
  // below.
  while (g.isSpinning && stopSpins < 60 * 20) {
    h->Frames(1);
    ++stopSpins;
  }
  EXPECT_FALSE(g.isSpinning);
  EXPECT_EQ(g._win, 0);
  // The lost stake must be saved even though there is no payout to save.
  EXPECT_EQ(h->prefs().GetLong("Credit", 0), 982);
  EXPECT_EQ(h->prefs().GetInt("SpinCount", 0), 1);
  EXPECT_EQ(h->prefs().GetString("Reel1"), "1|1|1");
  EXPECT_EQ(Played(*h, "Sounds/stop"), 18);  // one per reel; the result runs once after the last
  EXPECT_EQ(Played(*h, "Sounds/win"), 0);
}

TEST_F(SpinTest, StakeMustBeCoveredByTheCredits) {
  struct Case {
    long long credit;
    bool spins;
  };
  // Bet 3 costs 18, so 18 credits are just enough and 17 are one short.
  for (const Case c : {Case{18, true}, Case{17, false}, Case{0, false}}) {
    auto h = Start({kBlanks, kBlanks, kBlanks, kBlanks, kBlanks, kBlanks}, c.credit, 3);
    Game& g = h->game();
    g.OnPayTable();  // show the pay table; a spin attempt hides it
    ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
    EXPECT_EQ(g.isSpinning, c.spins) << c.credit;
    // A covered stake of 18 leaves 0; a refused spin takes nothing.
    EXPECT_EQ(g._credit, c.spins ? 0 : c.credit);
    if (c.spins) {
      EXPECT_EQ(g.creditNumber->Value(), 0);
    }
    // The pay table is hidden by the attempt itself, even when the spin is refused.
    EXPECT_FALSE(g.payTable->GetImage()->enabled);
    EXPECT_EQ(Played(*h, "Sounds/button"), 2);  // the toggle and the spin press
  }
}

TEST_F(SpinTest, FirstSpinStartsALuckyStreakOfFiveToNine) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    LaunchOptions options;
    options.seed = seed;
    // Uses a seeded generator in place of scripted draws, so the range is checked on several real
    // sequences.
    GameHarness h(options);
    h.Frames(1);
    ASSERT_TRUE(h.Click("GameView/BG/Button Box/Spin Button"));
    // A streak of 5 to 9 spins has 4 to 8 left, because the first spin already used one.
    EXPECT_GE(h.game()._luckyTimer, 4) << seed;  // counted down for this spin
    EXPECT_LE(h.game()._luckyTimer, 8) << seed;
  }
}

TEST_F(SpinTest, BetButtonsAndSound) {
  auto h = Start({kBlanks, kBlanks, kBlanks, kBlanks, kBlanks, kBlanks}, 1000, 3);
  Game& g = h->game();
  h->Click("GameView/BG/Button Box/Bet Button");
  // Bet 3 is the highest, so the next press goes round to 1.
  EXPECT_EQ(g._bet, 1);
  EXPECT_EQ(h->Find("GameView/BG/Stat Box/Bet BG/Bet Number")->GetText()->text, "1");
  h->Click("GameView/BG/Button Box/Max Bet Button");  // bet 3 and a spin: two presses at once
  EXPECT_EQ(g._bet, 3);
  EXPECT_TRUE(g.isSpinning);
  std::vector<long> buttonFrames;
  for (auto& s : h->audio().Played())
    if (s.clip == "Sounds/button") buttonFrames.push_back(s.frame);
  // One sound from the bet button, one from max bet and one from the spin that max bet starts.
  ASSERT_EQ(buttonFrames.size(), 3u);
  EXPECT_EQ(buttonFrames[1], buttonFrames[2]);    // max bet and the spin it starts
  h->Click("GameView/BG/Button Box/Bet Button");  // ignored during a spin
  EXPECT_EQ(g._bet, 3);
  // Still three: a press ignored during a spin is silent too.
  EXPECT_EQ(Played(*h, "Sounds/button"), 3);
}

TEST_F(SpinTest, MaxBetIsCappedByTheCredits) {
  struct Case {
    long long credit;
    int bet;  // after the press
  };
  // The bet is limited to the credits but never falls below 1. With 2 credits it becomes 2, yet
  // the spin would cost 6 x 2 = 12 and does not start.
  for (const Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}}) {
    auto h = Start({kBlanks, kBlanks, kBlanks, kBlanks, kBlanks, kBlanks}, c.credit, 1);
    Game& g = h->game();
    ASSERT_TRUE(h->Click("GameView/BG/Button Box/Max Bet Button"));
    EXPECT_EQ(g._bet, c.bet) << c.credit;
    if (c.credit > 0) {  // without credits the bet and its display stay
      EXPECT_EQ(h->Find("GameView/BG/Stat Box/Bet BG/Bet Number")->GetText()->text, std::to_string(c.bet));
    }
    EXPECT_FALSE(g.isSpinning) << c.credit;  // the stake of 6 x bet is more than the credits
    EXPECT_EQ(g._credit, c.credit);
  }
}

TEST_F(SpinTest, SoundOffPlaysNothing) {
  auto h = Start({kSevens, kSevens, kSevens, kSevens, kSevens, kSevens}, 1000, 3);
  // Switched off before the press, so the button sound is covered as well as those of the reels
  // and the payout.
  h->game().isSound = false;
  ASSERT_TRUE(h->SpinAndSettle());
  // Makes sure the spin did win, since a lost spin would have fewer sounds to suppress.
  EXPECT_GT(h->game()._win, 0);
  EXPECT_TRUE(h->audio().Played().empty());
}

TEST(ResultText, PopsInAndIsRemovedAfterTwoSeconds) {
  GameHarness h;
  h.Frames(1);
  Game& g = h.game();
  // The picture is put up by hand at scale 0 with its timer at 0, the state in which the effect
  // begins, so no spin is needed.
  g.show = g.gameView->AddChild(g.CreateImage("", "Images/txt_super", {0, 0}, ImageType::Simple));
  g.show->scale = {0, 0, 0};
  g.timerEffect = 0;
  g.isRunEffect = true;
  // Frame k has t = 0.125 k: full size on the 4th, kept to the 12th, 0 on the 16th and 17th.
  const float expected[] = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0};
  for (float scale : expected) {
    h.Frames(1, 0.125);
    // The picture must still exist in each of the 17 frames, even in the last two, where its scale
    // is already 0.
    ASSERT_TRUE(g.show);
    EXPECT_FLOAT_EQ(g.show->scale.x, scale);
  }
  // The 18th frame, at t = 2.25, removes the picture and ends the effect.
  h.Frames(1, 0.125);
  EXPECT_FALSE(g.show);
  EXPECT_FALSE(g.isRunEffect);
}

TEST(LuckyThreshold, StreaksStartOnTheFirstSpinOnLowCreditsAndByChance) {
  struct Case {
    const char* name;
    int luckyTimer;
    long long credit;
    int spinCount, bet;
    std::vector<int> draws;
    int threshold, timerAfter;
  };
  // The cases sit on both sides of each limit. With bet 3 the low-credit limit is 60 x 3 = 180:
  // 179 starts a streak without a chance draw, 180 has to draw. An early draw of 19 starts one and
  // 20 does not; later a 2 does and a 3 does not.
  const Case cases[] = {
      {"a running streak counts down", 3, 5000, 80, 3, {}, 60, 2},
      {"the first spin starts one", 0, 982, 0, 3, {7}, 60, 6},
      {"credits below 60 x bet on a later spin", 0, 179, 80, 3, {9}, 60, 8},
      {"credits of 60 x bet draw", 0, 180, 40, 3, {20, 5}, 30, 0},
      {"the early chance", 0, 1500, 40, 1, {19, 5}, 60, 4},
      {"above 10000 the chance is 3 in 1000", 0, 10000, 80, 3, {2, 5}, 60, 4},
      {"above 10000 no streak", 0, 10000, 80, 3, {3}, 30, 0},
  };
  for (const Case& c : cases) {
    ScriptedRandom random(c.draws);
    // Passed by reference: the call sets a new streak's length and already takes off this spin, so
    // a length draw of 7 leaves 6. Without a streak the timer stays 0 and the threshold is 30, not
    // 60.
    int timer = c.luckyTimer;
    EXPECT_EQ(DrawLuckyThreshold(random, timer, c.credit, c.spinCount, c.bet), c.threshold) << c.name;
    EXPECT_EQ(timer, c.timerAfter) << c.name;
    // The number of draws is part of the rule, since the reels read on from the same sequence.
    EXPECT_EQ(random.Remaining(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace vornix::test
