// Exact figures, and one spin played the way the game pays it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/random/ScriptedRandom.h"
#include "tools/math/ExactFigures.h"
#include "tools/math/Simulation.h"
#include "tools/math/TargetDistribution.h"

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

}  // namespace
}  // namespace vornix::math
