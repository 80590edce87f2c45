// The statistical battery of the draws: its critical values, a sound generator that
// passes it on the fixed seed, and biased ones that it catches.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/random/SeededRandom.h"
#include "tools/math/FastRandom.h"
#include "tools/rng/RngBattery.h"

namespace vornix::rng {
namespace {

constexpr long long kShortDraws = 100'000;

TEST(RngBatteryTest, CriticalValuesAreThePublishedOnes) {
  EXPECT_NEAR(double(ChiSquareCritical(0.01L, 29)), 49.588, 1e-3);
  EXPECT_NEAR(double(ChiSquareCritical(0.05L, 10)), 18.307, 1e-3);
  EXPECT_NEAR(double(ChiSquareCritical(0.001L, 1)), 10.828, 1e-3);
  EXPECT_NEAR(double(NormalCritical(0.01L)), 2.5758, 1e-4);
  EXPECT_NEAR(double(NormalCritical(0.05L)), 1.9600, 1e-4);
}

TEST(RngBatteryTest, BothGeneratorsPassOnTheFixedSeed) {
  SeededRandom game(1);
  const BatteryResult gameResult = RunBattery(game, kShortDraws);
  EXPECT_TRUE(gameResult.Passes()) << gameResult.Text();
  EXPECT_EQ(gameResult.statistics.size(), 18u);
  math::FastRandom fast(1, 0);
  const BatteryResult fastResult = RunBattery(fast, kShortDraws);
  EXPECT_TRUE(fastResult.Passes()) << fastResult.Text();
}

// A generator that is the seeded one but for a flaw.
class FlawedRandom {
 public:
  using Flaw = std::function<int(FlawedRandom&, int a, int b, int fair)>;
  explicit FlawedRandom(Flaw flaw) : _flaw(std::move(flaw)) {}
  int Range(int a, int b) {
    const int value = _flaw(*this, a, b, _random.Range(a, b));
    if (b == 30) _stops.push_back(value);
    if (b == 15) _stops.push_back(2 * value + 1);  // a forced blank
    return value;
  }
  // The reel stop drawn n stops ago (a spin draws reel 0, 1, 2 in turn), or -1.
  int StopsBack(std::size_t n) { return _stops.size() >= n ? _stops[_stops.size() - n] : -1; }
  int Percent() { return _own.Range(0, 100); }

 private:
  Flaw _flaw;
  SeededRandom _random{1}, _own{2};
  std::vector<int> _stops;
};

TEST(RngBatteryTest, BiasedGeneratorsFailTheTestMadeForTheirFlaw) {
  struct Case {
    const char* flaw;
    FlawedRandom::Flaw draw;
    const char* caughtBy;
  };
  const Case cases[] = {
      // The low end of a range a little too often: stops 0 and 1 come up more.
      {"skewed", [](FlawedRandom& r, int a, int, int fair) { return r.Percent() < 3 ? a : fair; },
       "chi-square"},
      // Now and then the same reel's last stop again: consecutive stops agree.
      {"sticky",
       [](FlawedRandom& r, int, int b, int fair) {
         const int sameReel = r.StopsBack(3);
         return b == 30 && sameReel >= 0 && r.Percent() < 10 ? sameReel : fair;
       },
       "serial correlation"},
      // Blank and symbol taking turns on each reel more often than chance: too many
      // runs.
      {"alternating",
       [](FlawedRandom& r, int, int b, int fair) {
         if (b != 30) return fair;
         const int sameReel = r.StopsBack(3);
         return sameReel >= 0 && fair % 2 == sameReel % 2 && r.Percent() < 10 ? (fair + 1) % b : fair;
       },
       "runs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flaw);
    FlawedRandom random(c.draw);
    const BatteryResult result = RunBattery(random, kShortDraws);
    EXPECT_FALSE(result.Passes());
    bool caught = false;
    for (const Statistic& s : result.statistics)
      caught |= !s.Passes() && s.name.find(c.caughtBy) != std::string::npos;
    EXPECT_TRUE(caught) << result.Text();
  }
}

}  // namespace
}  // namespace vornix::rng
