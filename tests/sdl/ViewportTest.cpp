// The letterbox fit of a screen in a resized window, and the way back for pointers.
#include <gtest/gtest.h>

#include "platform/sdl/Viewport.h"

namespace vornix {
namespace {

TEST(Viewport, FitsTheScreenCentredBetweenBarsAndMapsPointsBack) {
  struct Case {
    int screenW, screenH, outW, outH;
    Viewport expected;
  };
  const Case cases[] = {
      {540, 960, 540, 960, {0, 0, 1}},       {540, 960, 1080, 1920, {0, 0, 2}},
      {540, 960, 1540, 960, {500, 0, 1}},     // wider: bars left and right
      {540, 960, 270, 1000, {0, 260, 0.5f}},  // taller: bars above and below
      {540, 960, 0, 960, {0, 0, 1}},          // a window with no size yet
  };
  for (const auto& c : cases) {
    Viewport v = Viewport::Fit(c.screenW, c.screenH, c.outW, c.outH);
    EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(v.scale, c.expected.scale) << c.outW << "x" << c.outH;
    Vec2 p = v.ToScreen(v.ToOutput({123, 456}));
    EXPECT_NEAR(p.x, 123, 1e-3);
    EXPECT_NEAR(p.y, 456, 1e-3);
  }
}

}  // namespace
}  // namespace vornix
