// The report plays on the strips a started game lays out.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Game.h"
#include "tests/support/GameHarness.h"
#include "tools/math/ReelStrips.h"

namespace vornix::math {
namespace {

TEST(ReelStripsTest, EqualTheGamesStrips) {
  test::GameHarness harness;
  harness.Frames(1);  // the start hook fills the strips
  const auto& game = harness.game();
  ASSERT_EQ(game.REEL.size(), kReelStrips.size());
  for (size_t r = 0; r < kReelStrips.size(); ++r)
    EXPECT_TRUE(std::equal(game.REEL[r].begin(), game.REEL[r].end(), kReelStrips[r].begin(), kReelStrips[r].end()))
        << "reel " << r;
}

}  // namespace
}  // namespace vornix::math
