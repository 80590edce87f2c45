// Screen metrics and the play screen's layout on different devices.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/ScreenLayout.h"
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
  // A reported banner of 150 px re-spreads the three boxes: banner 93.8889, gap 50.5556.
  g.OnBannerHeight(150);
  EXPECT_NEAR(g.BANNER_HEIGHT, 93.8889f, 1e-3);
  EXPECT_NEAR(g.panelBox->position.y, -27.5556f, 1e-3);
  EXPECT_NEAR(g.statBox->position.y, -378.1111f, 1e-3);
  EXPECT_NEAR(g.buttonBox->position.y, -520.1667f, 1e-3);
}

// The play screen lays out with half the machine picture's height and the banner
// handler with the design space's; the two agree only while the picture is as high as
// the design space.
TEST(PlayScreenLayout, MachinePictureIsAsHighAsTheDesignSpace) {
  GameHarness h;
  auto picture = h.world().resources().LoadPicture("Images/bg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->nativeSize.y, 1136);
  EXPECT_EQ(int(picture->nativeSize.y) / 2, kDesignHalfHeight);
}

TEST(PlayScreenLayout, SafeAreaAndPictureHeightMoveTheBoxes) {
  struct Case {
    const char* name;
    ScreenMetrics metrics;
    float halfPictureHeight;
    float top, gap, panel, stat, button;
  };
  // A safe area 1100 high, 10 below the screen's centre, banner 100: the free height
  // below the header is 1126.8889 - 290 - 100 - 8.8889, so each gap is 8.75.
  const ScreenMetrics notched{{640, 1137.7778f}, {640, 1100}, {0, -10}, 100};
  const Case cases[] = {
      {"notched", notched, 568, 558, 8.75f, 4.25f, -304.5f, -404.75f},
      // A lower picture top lowers the header and shrinks every gap by a quarter of it.
      {"picture 68 lower", notched, 500, 490, -8.25f, -46.75f, -338.5f, -421.75f},
  };
  for (const Case& c : cases) {
    const BoxLayout b = LayOutBoxes(c.metrics, c.halfPictureHeight);
    EXPECT_NEAR(b.top, c.top, 1e-3) << c.name;
    EXPECT_NEAR(b.Y0, c.top - 290, 1e-3) << c.name;
    EXPECT_NEAR(b.l, c.gap, 1e-3) << c.name;
    EXPECT_NEAR(b.panelBox.y, c.panel, 1e-3) << c.name;
    EXPECT_NEAR(b.statBox.y, c.stat, 1e-3) << c.name;
    EXPECT_NEAR(b.buttonBox.y, c.button, 1e-3) << c.name;
    EXPECT_EQ(b.panelBox.x, -1) << c.name;
  }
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
