// A service screen opened from the settings panel hides the panel beneath it: the
// panel's red close button, which pokes out at the panel's corner beside the screen's
// own "Close", must not read as a second close button of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlRenderer.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

LaunchOptions Phone() {
  LaunchOptions launch;
  Screen device;
  device.width = 540;
  device.height = 960;
  device.dpi = 240;
  device.safeArea = {0, 0, 540, 960};
  launch.device = device;
  return launch;
}

TEST(StackedScreen, TheSettingsPanelsCloseButtonFadesAwayUnderAScreenOpenedFromThePanel) {
  GameHarness h(Phone());
  h.Advance(1.2);  // the banner is in
  ASSERT_TRUE(h.Click("GameView/BG/Setting"));
  h.Frames(1);
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/AcievementButton"));
  ASSERT_TRUE(h.Click("SignInView/Popup/Sign In"));
  h.Frames(2);
  const Node* close = h.Find("CoverView/InfoView/Popup/Close");
  const Node* popup = h.Find("AchievementsView/Popup");
  ASSERT_TRUE(close && popup);

  auto renderer = SdlRenderer::Offscreen(PictureScaling::KeepAtSize, Redrawing::Whole);
  FrameCapture shot;
  std::string error;
  ASSERT_TRUE(renderer->Capture(h.world(), shot, error)) << error;
  // The brightest pixel of the panel's close outside the screen's popup.
  const World& world = h.world();
  const Rect button = close->WorldRect(), covered = popup->WorldRect();
  const Vec2 from = world.camera.WorldToScreen(world.screen, {button.xMin, button.yMax});
  const Vec2 to = world.camera.WorldToScreen(world.screen, {button.xMax, button.yMin});
  float brightest = 0;
  int seen = 0;
  for (int y = int(from.y); y < int(to.y); ++y)
    for (int x = int(from.x); x < int(to.x); ++x) {
      if (covered.Contains(world.camera.ScreenToWorld(world.screen, {x + 0.5f, y + 0.5f}))) continue;
      const Color c = shot.At(x, y);
      brightest = std::max({brightest, c.r, c.g, c.b});
      ++seen;
    }
  ASSERT_GT(seen, 100) << "the close button no longer pokes out beside the popup";
  EXPECT_LT(brightest, 0.1f);
}

}  // namespace
}  // namespace vornix::test
