// Exact figures, and one spin played the way the game pays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"
#include "platform/random/ScriptedRandom.h"
#include "tools/math/FastRandom.h"
#include "tools/math/Simulation.h"

namespace vornix::math {
namespace {

TEST(ExactFiguresTest, BetsDifferOnlyByTheSuperTriple) {
  // Every line but 1, 1, 1 pays in proportion to the bet; that one pays 1000, 2500 and
  // 5000, so per credit staked bet 2 gains P(1, 1, 1) × 250 and bet 3 × 2000 / 3.
  for (bool isStreak : {false, true}) {
    SCOPED_TRACE(isStreak);
    const TargetDistribution targets(ThresholdOf(isStreak));
    const long double superTriple = targets.Probability({0, 0, 0});
    const Figures one = ExactFigures(targets, 1, isStreak);
    const Figures two = ExactFigures(targets, 2, isStreak);
    const Figures three = ExactFigures(targets, 3, isStreak);
    EXPECT_DOUBLE_EQ(double(two.machineHit), double(one.machineHit));
    EXPECT_DOUBLE_EQ(double(three.machineHit), double(one.machineHit));
    EXPECT_NEAR(double(two.machineRtp - one.machineRtp), double(superTriple * 250), 1e-15);
    EXPECT_NEAR(double(three.machineRtp - one.machineRtp), double(superTriple * 2000 / 3), 1e-15);
  }
}

TEST(ExactFiguresTest, WinTypeOddsAddUpToTheHitFrequency) {
  // Every winning line has exactly one win type, and three super symbols only come
  // from the one strip position 0 on each reel.
  for (bool isStreak : {false, true}) {
    SCOPED_TRACE(isStreak);
    const TargetDistribution targets(ThresholdOf(isStreak));
    const WinTypeOdds odds = ExactWinTypeOdds(targets);
    long double sum = 0;
    for (int t = 1; t <= 9; ++t) {
      EXPECT_GT(odds[t], 0) << "win type " << t;
      sum += odds[t];
    }
    EXPECT_NEAR(double(sum), double(ExactFigures(targets, 1, isStreak).machineHit), 1e-15);
    EXPECT_NEAR(double(odds[1]), double(targets.Probability({0, 0, 0})), 1e-18);
  }
}

// Draws that put reel 0, 1 and 2 on the given strip positions through free draws.
std::vector<int> Script(const std::vector<Targets>& machines) {
  std::vector<int> values;
  for (const Targets& t : machines)
    for (int p : t) values.insert(values.end(), {0, p});  // d = 0 < L, then the position
  return values;
}

TEST(PlaySpinTest, PaysAndGroupsLikeTheGame) {
  const Targets sevens{10, 8, 4};      // 2, 2, 2
  const Targets wildSeven{0, 8, 4};    // 1, 2, 2
  const Targets sevenWild{10, 0, 4};   // 2, 1, 2
  const Targets sixBlankBar{2, 1, 2};  // 6, 0, 4
  const Targets singleBars{6, 2, 10};  // 5, 5, 5
  const Targets blanks{1, 1, 1};
  const struct {
    const char* name;
    int bet;
    std::vector<Targets> machines;
    int lineWins, paid, winners;
  } cases[] = {
      {"six equal lines pay six times each",
       3,
       {sevens, sevens, sevens, sevens, sevens, sevens},
       6 * 240,
       8640,
       6},
      {"equal wins on different lines stay apart",
       1,
       {wildSeven, sevenWild, blanks, blanks, blanks, blanks},
       480,
       480,
       2},
      {"two groups double each",
       1,
       {sixBlankBar, singleBars, blanks, sixBlankBar, singleBars, blanks},
       24,
       48,
       4},
      {"nothing won", 2, {blanks, blanks, blanks, blanks, blanks, blanks}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random(Script(c.machines));
    const SpinSample s = PlaySpin(random, c.bet, false);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_DOUBLE_EQ(double(s.machineRtp), double(c.lineWins) / (6 * c.bet));
    EXPECT_DOUBLE_EQ(double(s.sixRtp), double(c.paid) / (6 * c.bet));
    EXPECT_DOUBLE_EQ(double(s.machineHit), c.winners / 6.0);
  }
}

// What the math report pays the six machines (SettleWins, counting machines on the
// same line) and what the game pays from the groups it shows (GroupWinningLines)
// agree: each winner is paid its line win times the size of its group.
TEST(GroupWinningLinesTest, PaidAmountsMatchTheMathReportsAndTheGroupsShown) {
  FastRandom random(3, 0);
  int grouped = 0;
  for (int spin = 0; spin < 20'000; ++spin) {
    const int bet = 1 + spin % 3;
    std::array<Line, kMachines> lines{};
    std::array<int, kMachines> lineWin{};
    for (int m = 0; m < kMachines; ++m) {
      lines[m] = PaylineOf(DrawTargets(random, kLuckyThreshold));
      lineWin[m] = EvaluateLine(lines[m], bet).win;
    }
    const WinningGroups r = GroupWinningLines(lines, lineWin);
    const SpinWins report = SettleWins(lines, bet);
    int total = 0;
    for (int m = 0; m < kMachines; ++m) {
      int groupSize = 1;
      for (const auto& group : r.identicals)
        if (std::find(group.begin(), group.end(), m) != group.end()) groupSize = int(group.size());
      ASSERT_EQ(r.machineWin[m], lineWin[m] * groupSize) << "spin " << spin << " machine " << m;
      ASSERT_EQ(r.machineWin[m], report.machineWin[m]) << "spin " << spin << " machine " << m;
      total += r.machineWin[m];
    }
    ASSERT_EQ(r.total, total);
    ASSERT_EQ(r.total, report.total);
    grouped += !r.identicals.empty();
  }
  EXPECT_GT(grouped, 100);  // the sweep met groups, not only lone wins
}

TEST(FastRandomTest, RangesStayInsideAndSpreadEvenly) {
  FastRandom random(1, 0);
  const struct {
    int a, b;
  } cases[] = {{0, 100}, {1, 30}, {-5, 5}, {0, 1}, {7, 7}, {9, 3}, {INT_MIN, INT_MAX}};
  for (const auto& c : cases)
    for (int i = 0; i < 2'000; ++i) {
      const int v = random.Range(c.a, c.b);
      if (c.b <= c.a)
        ASSERT_EQ(v, c.a);
      else
        ASSERT_TRUE(v >= c.a && v < c.b) << v << " outside [" << c.a << ", " << c.b << ")";
    }
  // 30 positions, 300,000 draws: every count within 5 standard deviations of 10,000.
  std::array<int, 30> counts{};
  for (int i = 0; i < 300'000; ++i) ++counts[size_t(random.Range(0, 30))];
  for (int count : counts) EXPECT_NEAR(count, 10'000, 5 * 98);
  // Streams of one seed differ.
  FastRandom a(1, 1), b(1, 2);
  EXPECT_NE(a.Next(), b.Next());
}

}  // namespace
}  // namespace vornix::math
