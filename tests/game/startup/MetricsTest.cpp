// Screen metrics and the play screen's layout on different devices.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

struct Device {
  const char* name;
  Screen screen;
  Vec2 winSize, safeSize, safePosition;
  float bannerHeight;
};

Screen MakeScreen(int w, int h, float dpi, SafeArea safe) {
  return Screen{w, h, dpi, safe};
}

TEST(ScreenMetrics, DesignSpaceFitsTheSafeArea) {
  const Device devices[] = {
      {"1080x1920 no insets",
       MakeScreen(1080, 1920, 480, {0, 0, 1080, 1920}),
       {640, 1137.7778f},
       {640, 1137.7778f},
       {0, 0},
       160},
      {"1080x1920 at 160 dpi",
       MakeScreen(1080, 1920, 160, {0, 0, 1080, 1920}),
       {640, 1137.7778f},
       {640, 1137.7778f},
       {0, 0},
       100},
      {"1440x2560 losing 100 px at the top",
       MakeScreen(1440, 2560, 560, {0, 0, 1440, 2460}),
       {1440 * 1136.0f / 2460, 2560 * 1136.0f / 2460},
       {1440 * 1136.0f / 2460, 1136},
       {0, -23.089430f},
       0},
      {"4:3 tablet", MakeScreen(1536, 2048, 320, {0, 0, 1536, 2048}), {852, 1136}, {852, 1136}, {0, 0}, 100},
  };
  for (const auto& d : devices) {
    LaunchOptions options;
    options.device = d.screen;
    GameHarness h(options);
    Game& g = h.game();
    EXPECT_NEAR(g.WIN_SIZE.x, d.winSize.x, 1e-3) << d.name;
    EXPECT_NEAR(g.WIN_SIZE.y, d.winSize.y, 1e-3) << d.name;
    EXPECT_NEAR(g.SAFE_SIZE.x, d.safeSize.x, 1e-3) << d.name;
    EXPECT_NEAR(g.SAFE_SIZE.y, d.safeSize.y, 1e-3) << d.name;
    EXPECT_NEAR(g.SAFE_POSITION.x, d.safePosition.x, 1e-3) << d.name;
    EXPECT_NEAR(g.SAFE_POSITION.y, d.safePosition.y, 1e-3) << d.name;
    if (d.bannerHeight > 0) {
      EXPECT_NEAR(g.BANNER_HEIGHT, d.bannerHeight, 1e-3) << d.name;
    }
    EXPECT_FLOAT_EQ(h.world().camera.orthographicSize, g.WIN_SIZE.y * 0.5f) << d.name;
    EXPECT_FLOAT_EQ(h.world().time.fixedStep, 0.005f);
  }
}

TEST(ScreenMetrics, TabletKeepsSideMargins) {
  LaunchOptions options;
  options.device = MakeScreen(1536, 2048, 320, {0, 0, 1536, 2048});
  GameHarness h(options);
  EXPECT_GT(h.game().WIN_SIZE.x, 640);
}

TEST(PlayScreenLayout, BoxesSpreadBetweenHeaderAndBanner) {
  LaunchOptions options;
  options.device = MakeScreen(1080, 2400, 420, {0, 0, 1080, 2400});
  GameHarness h(options);
  h.Frames(1);
  Game& g = h.game();
  EXPECT_NEAR(g.BANNER_HEIGHT, 140, 1e-3);
  ASSERT_TRUE(g.panelBox && g.statBox && g.buttonBox);
  EXPECT_NEAR(h.Find("GameView/BG/Machine")->size.y, 1279.1111f, 1e-3);
  EXPECT_NEAR(g.panelBox->position.y, -16.0278f, 1e-3);
  EXPECT_NEAR(g.statBox->position.y, -355.0556f, 1e-3);
  EXPECT_NEAR(g.buttonBox->position.y, -485.5833f, 1e-3);
  // A reported banner re-spreads the three boxes with the same rule.
  g.OnBannerHeight(150);
  const float banner = g.WIN_SIZE.y * (150.0f / 2400) + 5;
  EXPECT_NEAR(g.BANNER_HEIGHT, banner, 1e-4);
  const float gap = (g.SAFE_POSITION.y + g.WIN_SIZE.y * 0.5f + 568 - 290 - banner -
                     (g.WIN_SIZE.y * 0.5f + g.SAFE_POSITION.y - g.SAFE_SIZE.y * 0.5f) - 693) *
                    0.25f;
  EXPECT_NEAR(g.panelBox->position.y, g.SAFE_POSITION.y + 568 - 290 - gap - 255, 1e-3);
  EXPECT_NEAR(g.buttonBox->position.y, g.SAFE_POSITION.y + 568 - 290 - 3 * gap - 600 - 46.5f, 1e-3);
}

TEST(PlayScreenLayout, NegativeGapOverlapsTheBoxes) {
  GameHarness h;  // 1080 x 1920 at 480 dpi: banner 160
  h.Frames(1);
  Game& g = h.game();
  // Y0 = 278 and l = -1.5278, so the panel box's centre is at 278 + 1.5278 - 255.
  EXPECT_NEAR(g.panelBox->position.y, 24.5278f, 1e-3);
}

}  // namespace
}  // namespace vornix::test
