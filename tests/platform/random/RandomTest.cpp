/*
 * Checks the random sources behind the shared Random interface. Seeded sources must repeat their
 * sequence for a seed, spread draws evenly and return the start of an empty range. The seeded and
 * device sources share one bounds check, and the scripted source is played past its end and
 * compared with a seeded one. Drawing advances a source, so tests that compare sequences give each
 * side its own generator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "platform/random/DeviceRandom.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/random/SeededRandom.h"

namespace vornix {
namespace {

std::vector<int> Draw(Random& random, int count, int a, int b) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Range(a, b));
  return values;
}

TEST(SeededRandom, SameSeedSameSequenceDifferentSeedAnother) {
  SeededRandom first(42);
  SeededRandom second(42);
  SeededRandom other(43);
  const std::vector<int> drawn = Draw(first, 50, 0, 1000);
  EXPECT_EQ(drawn, Draw(second, 50, 0, 1000));
  EXPECT_NE(drawn, Draw(other, 50, 0, 1000));
}

// The sequence is part of the contract: seeded headless runs keep golden
// results, so any change to the draw shows up here first.
TEST(SeededRandom, SequenceIsFixedForASeed) {
  SeededRandom random(20261231);
  EXPECT_EQ(Draw(random, 12, 0, 100), (std::vector<int>{17, 13, 43, 54, 55, 45, 87, 89, 92, 16, 89, 95}));
}

struct RangeCase {
  int a;
  int b;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows as [0,100) and not
// as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << '[' << c.a << ',' << c.b << ')';
}

class RangeBounds : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeBounds, EveryDrawLiesInHalfOpenRange) {
  const auto [a, b] = GetParam();
  SeededRandom seeded(7);
  DeviceRandom device;
  // The casts give the braced list one element type; two different pointer types would not deduce.
  for (Random* random : {static_cast<Random*>(&seeded), static_cast<Random*>(&device)}) {
    for (int i = 0; i < 2000; ++i) {
      const int value = random->Range(a, b);
      ASSERT_GE(value, a);
      ASSERT_LT(value, b);
    }
  }
}

// INT_MIN to INT_MAX spans 2^32 - 1 values, more than a signed int holds, and {0, 1} leaves a
// single possible value.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeBounds,
                         testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{-5, 5},
                                         RangeCase{0, 100}, RangeCase{INT_MIN, INT_MAX},
                                         RangeCase{INT_MAX - 1, INT_MAX}, RangeCase{INT_MIN, INT_MIN + 3}));

TEST(SeededRandom, EmptyRangeReturnsItsStart) {
  SeededRandom random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed range counts as empty and its ends are not swapped.
  EXPECT_EQ(random.Range(5, 2), 5);
}

// Every value of a small range comes up about equally often, the top one
// included (an off-by-one or a biased reduction shows here).
TEST(SeededRandom, SmallRangeIsUniform) {
  SeededRandom random(99);
  constexpr int Draws = 60000;
  int counts[6] = {};
  for (int i = 0; i < Draws; ++i) ++counts[random.Range(0, 6)];
  for (int count : counts) {
    // The expected count is 10000, so 9401 to 10599 passes, over six standard deviations either
    // way.
    EXPECT_GT(count, Draws / 6 - 600);
    EXPECT_LT(count, Draws / 6 + 600);
  }
}

// A range of more than half of 2^32 is where a plain modulo is most biased.
TEST(SeededRandom, WideRangeSplitsEvenly) {
  SeededRandom random(5);
  const int a = INT_MIN;
  const int b = INT_MAX;
  int lowerHalf = 0;
  constexpr int Draws = 40000;
  for (int i = 0; i < Draws; ++i) lowerHalf += random.Range(a, b) < 0 ? 1 : 0;
  EXPECT_GT(lowerHalf, Draws / 2 - 600);
  EXPECT_LT(lowerHalf, Draws / 2 + 600);
}

TEST(ScriptedRandom, GivesScriptThenFallsBackToSeededSequence) {
  ScriptedRandom random({3, 0, 29}, 11);
  EXPECT_EQ(random.Range(0, 30), 3);
  EXPECT_EQ(random.Range(0, 30), 0);
  random.Push({7});
  // Two of three scripted values are used; 7 queues behind 29.
  EXPECT_EQ(random.Remaining(), 2u);
  EXPECT_EQ(random.Range(0, 30), 29);
  EXPECT_EQ(random.Range(0, 30), 7);
  EXPECT_EQ(random.Remaining(), 0u);

  // The scripted draws must not have advanced the fallback sequence, so it starts at the seed's
  // first value.
  SeededRandom reference(11);
  EXPECT_EQ(Draw(random, 20, 0, 30), Draw(reference, 20, 0, 30));
}

TEST(ScriptedRandom, ValueOutsideRequestedRangeThrows) {
  ScriptedRandom random({30, -1, 5});
  // The upper bound is exclusive, so 30 is already outside.
  EXPECT_THROW(random.Range(0, 30), std::out_of_range);
  EXPECT_THROW(random.Range(0, 30), std::out_of_range);
  EXPECT_EQ(random.Range(5, 5), 5);
}

}  // namespace
}  // namespace vornix
