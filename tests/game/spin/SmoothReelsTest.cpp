// The reels of the play screen as drawn through a spin at 60 Hz: the drawn strip moves
// evenly from frame to frame, however the fixed steps fall into the frames.
#include <gtest/gtest.h>

#include <vector>

#include "game/Game.h"
#include "reels/Item.h"
#include "reels/Reel.h"
#include "tests/support/FrameJerk.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

TEST(SmoothReelsTest, ASpinAt60HzDrawsTheFirstReelWithoutJudder) {
  LaunchOptions launch;
  launch.seed = 7;
  launch.device = Screen{1080, 1920, 480, {0, 0, 1080, 1920}};
  GameHarness h(launch);
  h.Frames(1);
  ASSERT_TRUE(h.Click("GameView/BG/Button Box/Spin Button"));
  const Reel& reel = *h.game()._reels[0][0].Get();
  // Pixels per reel unit on this screen.
  const double pixels = reel.node().WorldScale().y / h.world().camera.UnitsPerPixel(h.world().screen);
  auto drawnY = [&](const Node& cell) { return double(cell.position.y + reel.node().drawOffset.y); };
  std::vector<double> shifts;
  const Node* cell = nullptr;
  double y = 0;
  for (int frame = 0; frame < 60; ++frame) {
    h.Frames(1);
    // A cell in the middle of the list cannot wrap within a frame.
    if (cell) shifts.push_back((y - drawnY(*cell)) * pixels);
    cell = &reel.items.at(15).Get()->node();
    y = drawnY(*cell);
  }
  ASSERT_TRUE(reel.isSpinning);
  EXPECT_LE(FrameJerk(shifts), 0.06);
  // At full speed the strip moves 80 units in seven steps: 38.1 units a frame.
  EXPECT_NEAR(shifts.back(), 80.0 / 0.035 / 60.0 * pixels, 0.1);
}

}  // namespace
}  // namespace vornix::test
