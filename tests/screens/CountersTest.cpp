// The red counters of the play screen read like seven-segment displays: every lit
// segment of a value falls on an unlit segment of the dim "8" pattern behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlRenderer.h"
#include "reels/Number.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

class CountersTest : public ::testing::Test {
 protected:
  struct Probe {
    int lit = 0;        // pixels of the value's segments
    int offShadow = 0;  // of those, pixels where the shadow has no segment
  };

  FrameCapture Shot() {
    FrameCapture shot;
    std::string error;
    EXPECT_TRUE(renderer->Capture(h.world(), shot, error)) << error;
    return shot;
  }

  // Draws the display with only its shadow, with only its value and with neither, and
  // checks the value's bright red pixels against the shadow's inked ones.
  Probe ProbeDisplay(const std::string& display, const std::string& shadow, const std::string& number) {
    Text* shadowText = h.Find(display + "/" + shadow)->GetText();
    Text* numberText = h.Find(display + "/" + number)->GetText();
    Outline* outline = h.Find(display + "/" + number)->GetOutline();
    const bool outlined = outline && outline->enabled;
    if (outline) outline->enabled = false;  // its copies reach past the segments on purpose

    numberText->enabled = false;
    FrameCapture shadowOnly = Shot();
    shadowText->enabled = false;
    FrameCapture neither = Shot();
    numberText->enabled = true;
    FrameCapture numberOnly = Shot();
    shadowText->enabled = true;
    if (outline) outline->enabled = outlined;

    Rect r = h.Find(display)->WorldRect();
    Vec2 a = h.world().camera.WorldToScreen(h.world().screen, {r.xMin, r.yMax});
    Vec2 b = h.world().camera.WorldToScreen(h.world().screen, {r.xMax, r.yMin});
    Probe probe;
    for (int y = int(std::floor(std::fmin(a.y, b.y))); y <= int(std::ceil(std::fmax(a.y, b.y))); ++y)
      for (int x = int(std::floor(std::fmin(a.x, b.x))); x <= int(std::ceil(std::fmax(a.x, b.x))); ++x) {
        Color value = numberOnly.At(x, y);
        if (value.r < 0.8f || value.g > 0.3f) continue;  // not the core of a red segment
        ++probe.lit;
        // Anti-aliased edges of two glyph renderings may differ by a pixel.
        bool inked = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            Color s = shadowOnly.At(x + dx, y + dy), n = neither.At(x + dx, y + dy);
            inked = inked || std::fabs(s.r - n.r) + std::fabs(s.g - n.g) + std::fabs(s.b - n.b) >= 6 / 255.f;
          }
        if (!inked) ++probe.offShadow;
      }
    return probe;
  }

  void SetUp() override { h.Frames(1); }

  GameHarness h;
  std::shared_ptr<SdlRenderer> renderer = SdlRenderer::Offscreen();
};

TEST_F(CountersTest, CreditsAndWinningsLightOnlyTheirShadowsSegments) {
  struct Case {
    const char* display;
    const char* shadow;
    const char* number;
    std::int64_t value;
  };
  const Case cases[] = {
      {"Credits BG", "Credits Shadow", "Credits Number", 0},
      {"Credits BG", "Credits Shadow", "Credits Number", 7},
      {"Credits BG", "Credits Shadow", "Credits Number", 1000},
      {"Credits BG", "Credits Shadow", "Credits Number", 99961},
      {"Credits BG", "Credits Shadow", "Credits Number", 123456789},
      {"Win", "Winnings Shadow", "Winnings Number", 57},
      {"Win", "Winnings Shadow", "Winnings Number", 88888},
  };
  for (const auto& c : cases) {
    const std::string display = std::string("GameView/BG/Stat Box/") + c.display;
    Number* number = h.Find(display + "/" + c.number)->GetComponent<Number>();
    ASSERT_NE(number, nullptr) << c.number;
    number->SetNumber(c.value);
    Probe probe = ProbeDisplay(display, c.shadow, c.number);
    EXPECT_GT(probe.lit, 50) << c.number << " " << c.value << ": no lit segments drawn";
    EXPECT_EQ(probe.offShadow, 0) << c.number << " " << c.value << ": of " << probe.lit << " lit pixels";
  }
}

TEST_F(CountersTest, EveryBetLightsOnlyItsShadowsSegments) {
  for (int bet = 1; bet <= 3; ++bet) {
    while (h.game()._bet != bet) ASSERT_TRUE(h.Click("GameView/BG/Button Box/Bet Button"));
    Probe probe = ProbeDisplay("GameView/BG/Stat Box/Bet BG", "Bet Shadow", "Bet Number");
    EXPECT_GT(probe.lit, 20) << "bet " << bet;
    EXPECT_EQ(probe.offShadow, 0) << "bet " << bet << ": of " << probe.lit << " lit pixels";
  }
}

}  // namespace
}  // namespace vornix::test
