// The exact target distribution against hand-computed values and against the game's
// own draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "game/SpinDraw.h"
#include "game/odds/TargetDistribution.h"
#include "platform/random/SeededRandom.h"

namespace vornix::math {
namespace {

// Adds up the integer weights of the target triples that satisfy an event, over all kPositions
// cubed of them. Divided by Denominator() the sum is a probability; divided by the sum for a
// condition it is a conditional one. The first tests compare such sums exactly with values worked
// out by hand. The DrawTargetsSample tests then compare them with the frequencies of many seeded
// calls to DrawTargets, at both thresholds listed at the end.
long long SumWeights(const TargetDistribution& d, const std::function<bool(const Targets&)>& event) {
  long long sum = 0;
  for (int p0 = 0; p0 < kPositions; ++p0)
    for (int p1 = 0; p1 < kPositions; ++p1)
      for (int p2 = 0; p2 < kPositions; ++p2)
        if (event({p0, p1, p2})) sum += d.Weight({p0, p1, p2});
  return sum;
}

// Expects p >= 0, as positions are: for a negative odd number % gives -1 and this would return
// false.
bool Odd(int p) {
  return p % 2 == 1;
}

TEST(TargetDistributionTest, MatchesHandComputedProbabilities) {
  // (L, n): P(0, 0, 0) = (L / 100 / 30)^3 = 1 / n; only free draws reach position 0.
  const struct {
    // For L = 30 a reel shows position 0 with probability 0.3 / 30 = 0.01, and 0.01 cubed is 1 in
    // 1,000,000. For L = 60 it is 0.02, and 0.02 cubed is 1 in 125,000.
    int threshold;
    long long superTripleOneIn;
  } cases[] = {{30, 1'000'000}, {60, 125'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    const TargetDistribution d(c.threshold);
    EXPECT_EQ(SumWeights(d, [](const Targets&) { return true; }), d.Denominator());
    // Multiplied out instead of divided, so the comparison stays in integers and has no rounding.
    EXPECT_EQ(d.Weight({0, 0, 0}) * c.superTripleOneIn, d.Denominator());
    // P(p0 = 0) = L / 3000 exactly.
    EXPECT_EQ(SumWeights(d, [](const Targets& p) { return p[0] == 0; }) * 3000,
              c.threshold * d.Denominator());
  }
}

TEST(TargetDistributionTest, WithoutFreeDrawsTheSuperSymbolNeverShows) {
  const TargetDistribution d(0);
  EXPECT_EQ(SumWeights(d, [](const Targets& p) { return p[0] == 0 || p[1] == 0 || p[2] == 0; }), 0);
  // The weights must still fill the denominator: what position 0 loses goes to other positions.
  EXPECT_EQ(SumWeights(d, [](const Targets&) { return true; }), d.Denominator());
}

// Tries the nearest values outside 0 to 100; the test above shows that 0 itself is accepted.
TEST(TargetDistributionTest, RejectsThresholdsOutsideAPercentage) {
  EXPECT_THROW(TargetDistribution(-1), std::invalid_argument);
  EXPECT_THROW(TargetDistribution(101), std::invalid_argument);
}

// Draws the game's targets many times and compares frequencies with the exact
// distribution, so a wrong branch of the derivation shows up.
class DrawTargetsSample : public ::testing::TestWithParam<int> {
 protected:
  static constexpr int kDraws = 400'000;
  TargetDistribution exact{GetParam()};
  // Filled anew for each test, since the fixture is constructed each time. The fixed seed gives
  // the same draws on every run, so a result can be repeated.
  std::vector<Targets> draws = [] {
    SeededRandom random(20261223);
    std::vector<Targets> out(kDraws);
    for (auto& t : out) t = DrawTargets(random, GetParam());
    return out;
  }();
};

TEST_P(DrawTargetsSample, ConditionalFrequenciesMatch) {
  using Event = std::function<bool(const Targets&)>;
  const Event always = [](const Targets&) { return true; };
  // The cases follow the order of the draw: reel 0 alone, reel 1 given whether reel 0 is odd, then
  // reel 2 given both. A wrong branch thus fails under its own name instead of being averaged away
  // in a total.
  const struct {
    const char* name;
    Event event;
    Event given;
  } cases[] = {
      {"p0 = 0", [](const Targets& p) { return p[0] == 0; }, always},
      {"p0 odd", [](const Targets& p) { return Odd(p[0]); }, always},
      {"p1 = 0 | p0 even", [](const Targets& p) { return p[1] == 0; },
       [](const Targets& p) { return !Odd(p[0]); }},
      {"p1 odd | p0 even", [](const Targets& p) { return Odd(p[1]); },
       [](const Targets& p) { return !Odd(p[0]); }},
      {"p1 odd | p0 odd", [](const Targets& p) { return Odd(p[1]); },
       [](const Targets& p) { return Odd(p[0]); }},
      {"p2 odd | p0, p1 even", [](const Targets& p) { return Odd(p[2]); },
       [](const Targets& p) { return !Odd(p[0]) && !Odd(p[1]); }},
      {"p2 odd | p0 even, p1 odd", [](const Targets& p) { return Odd(p[2]); },
       [](const Targets& p) { return !Odd(p[0]) && Odd(p[1]); }},
      {"p2 = 0", [](const Targets& p) { return p[2] == 0; }, always},
      {"p2 = 2 | p0, p1 even", [](const Targets& p) { return p[2] == 2; },
       [](const Targets& p) { return !Odd(p[0]) && !Odd(p[1]); }},
  };
  for (const auto& c : cases) {
    long long given = 0, both = 0;
    for (const Targets& t : draws)
      if (c.given(t)) {
        ++given;
        // The event counts as 0 or 1, and only among draws that meet the condition.
        both += c.event(t);
      }
    // The denominator cancels in a conditional probability, so two sums are enough. The cast
    // applies before the division, which would otherwise be an integer one and give 0 for any p
    // below 1.
    const long double p =
        (long double)SumWeights(exact, [&](const Targets& t) { return c.given(t) && c.event(t); }) /
        SumWeights(exact, c.given);
    const long double observed = (long double)both / given;
    // Spread of a frequency over given draws, so rarer conditions get a wider tolerance. With p =
    // 0.01 and all 400,000 draws it is about 0.00016, and the check allows 0.0008.
    const long double standardError = std::sqrt(p * (1 - p) / given);
    EXPECT_NEAR(double(observed), double(p), double(5 * standardError)) << c.name;
  }
}

// Looks at each reel by itself over all positions, where the test above looks at how the reels
// depend on each other but at few single positions.
TEST_P(DrawTargetsSample, EveryReelsPositionsMatch) {
  for (int r = 0; r < kReels; ++r) {
    long long counts[kPositions] = {};
    for (const Targets& t : draws) ++counts[t[r]];
    // Pearson's chi-square over the 30 positions: with 29 degrees of freedom a right
    // distribution exceeds 70 about 3 times in 100,000.
    long double chiSquare = 0;
    for (int p = 0; p < kPositions; ++p) {
      // Must not be 0, as it is the divisor below. A threshold of 0 would make it so for position
      // 0.
      const long double expected =
          kDraws * (long double)SumWeights(exact, [&](const Targets& t) { return t[r] == p; }) /
          exact.Denominator();
      chiSquare += (counts[p] - expected) * (counts[p] - expected) / expected;
    }
    EXPECT_LT(double(chiSquare), 70.0) << "reel " << r;
  }
}

// Runs each of the two TEST_P tests once per threshold, four runs in all.
INSTANTIATE_TEST_SUITE_P(Thresholds, DrawTargetsSample, ::testing::Values(kNormalThreshold, kLuckyThreshold));

}  // namespace
}  // namespace vornix::math
