#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "tools/blur/Smear.h"

namespace vornix::blur {
namespace {

// A 4 x 10 picture, transparent but for a block of one colour in rows 3..6.
Rgba Block(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Rgba p{4, 10, std::vector<std::uint8_t>(4 * 10 * 4, 0)};
  for (int y = 3; y < 7; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* q = &p.pixels[size_t(y * 4 + x) * 4];
      q[0] = r, q[1] = g, q[2] = b, q[3] = 255;
    }
  return p;
}

TEST(SmearWeights, AddUpToOneAndFadeAtBothEnds) {
  for (int length : {1, 2, 9, 120}) {
    const auto w = SmearWeights(length);
    ASSERT_EQ(w.size(), size_t(length));
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-12) << length;
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], w[w.size() - 1 - i], 1e-15) << length;
  }
  const auto w = SmearWeights(120);
  EXPECT_LT(w.front(), w[60] / 20);  // fades in and out
  EXPECT_DOUBLE_EQ(w[40], w[60]);    // flat in the middle half
}

TEST(SmearVertically, SpreadsAColumnWithoutLosingOrDarkeningIt) {
  const Rgba block = Block(200, 40, 10);
  const Rgba smeared = SmearVertically(block, 6, 3);
  ASSERT_EQ(smeared.width, 4);
  ASSERT_EQ(smeared.height, 16);  // three rows more above and below
  int coveredRows = 0;
  double alpha = 0;
  for (int y = 0; y < smeared.height; ++y) {
    const std::uint8_t* q = &smeared.pixels[size_t(y * 4 + 1) * 4];
    alpha += q[3];
    if (q[3] == 0) continue;
    ++coveredRows;
    // Mixed with transparency, a colour keeps its own hue: no dark fringe.
    EXPECT_EQ(q[0], 200) << y;
    EXPECT_EQ(q[1], 40) << y;
    EXPECT_EQ(q[2], 10) << y;
  }
  EXPECT_GT(coveredRows, 4);               // longer than the block
  EXPECT_NEAR(alpha, 4 * 255.0, 4 * 2.0);  // as much ink as before
  // Densest where the block was (rows 6..9 now), fading towards both ends.
  auto alphaAt = [&](int y) { return smeared.pixels[size_t(y * 4) * 4 + 3]; };
  EXPECT_GT(alphaAt(7), alphaAt(4));
  EXPECT_GT(alphaAt(8), alphaAt(11));
  EXPECT_EQ(alphaAt(7), alphaAt(8));
}

}  // namespace
}  // namespace vornix::blur
