// How a moving reel is drawn: where its strip is between fixed steps, and when its
// symbols are blurred. Drawing only: the cells stay where the motion puts them.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "reels/Item.h"
#include "reels/MotionBlur.h"
#include "reels/Reel.h"
#include "tests/reels/ReelsFixture.h"

namespace vornix::test {
namespace {

constexpr std::array<int, 30> kStrip = {1, 0, 6, 0, 4, 0, 5, 0, 3, 0, 2, 0, 5, 0, 2,
                                        0, 3, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0, 6, 0};
// At full speed a pitch of 80 units takes seven steps of 0.005 s.
constexpr double kCruiseSpeed = 80.0 / 0.035;

class DrawnReelTest : public ReelsTest {
 protected:
  Reel& MakeReel(Motion motion = Motion::Full) {
    Reel& r = world.CreateRoot("Reel_0_0").AddComponent<Reel>(motion);
    r.InitReel(0, 0, kStrip, 10);
    r.SetCallback({}, [this](int, int) { ++stops; });
    return r;
  }
  void Spin(Reel& r) {
    r.SpinReel(0);
    world.RunFrame(0);
  }
  // Full speed is reached 123 steps after the start.
  void Cruise(Reel& r) {
    Spin(r);
    for (int i = 0; i < 150; ++i) world.RunFrame(0.005);
    ASSERT_EQ(r.speed, Reel::FULL_SPEED);
  }

  // The drawn strip, followed across wraps: every frame adds how far a cell that did
  // not wrap moved as drawn.
  struct Follower {
    const Reel& reel;
    const Node* cell = nullptr;
    float y = 0;
    double travelled = 0;  // downward, reel units
    double Frame() {
      const double before = travelled;
      if (cell) travelled += y - Drawn(*cell);
      cell = &reel.items.at(15).Get()->node();  // far from either end of the list
      y = Drawn(*cell);
      return travelled - before;
    }
    float Drawn(const Node& n) const { return n.position.y + reel.node().drawOffset.y; }
  };

  int stops = 0;
};

TEST_F(DrawnReelTest, AtFullSpeedEveryFrameMovesTheDrawnStripInProportionToItsTime) {
  struct Case {
    const char* name;
    std::vector<double> frames;  // repeated
  };
  const Case cases[] = {
      {"60 Hz", {1.0 / 60.0}},
      {"12 ms then 21 ms", {0.012, 0.021}},
      {"30 Hz", {1.0 / 30.0}},
      {"144 Hz", {1.0 / 144.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyImmediate(world.Find("Reel_0_0"));
    Reel& r = MakeReel();
    Cruise(r);
    Follower strip{r};
    strip.Frame();
    for (int i = 0; i < 60; ++i) {
      const double dt = c.frames[size_t(i) % c.frames.size()];
      world.RunFrame(dt);
      EXPECT_NEAR(strip.Frame(), kCruiseSpeed * dt, kCruiseSpeed * dt * 1e-3) << "frame " << i;
    }
    // The cells themselves still move in the motion's uneven pitches.
    EXPECT_EQ(r.speed, Reel::FULL_SPEED);
  }
}

TEST_F(DrawnReelTest, TheDrawnStripComesToRestOnTheStopWithoutOvershootAndStaysThere) {
  Reel& r = MakeReel();
  Cruise(r);
  r.StopReel(0, 3);
  Follower strip{r};
  strip.Frame();
  int framesAfterStop = 0;
  while (framesAfterStop < 10) {
    world.RunFrame(1.0 / 60.0);
    EXPECT_GE(strip.Frame(), 0.0) << "the drawn strip moved back";
    if (stops > 0) ++framesAfterStop;
    ASSERT_LT(world.time.frameCount, 2000);
  }
  EXPECT_EQ(r.node().drawOffset, Vec2(0, 0));
  EXPECT_EQ(r.items.at(2).Get()->Index(), 3);
  EXPECT_EQ(r.items.at(2).Get()->node().position, Vec3(0, 0, 0));
}

TEST_F(DrawnReelTest, CellsAreBlurredAtSpeedAndSharpBeforeTheyLand) {
  Reel& r = MakeReel();
  Spin(r);
  auto blendOf = [&](int position) { return r.items.at(size_t(position)).Get()->node().GetImage()->blend; };
  // The wind-up and the first part of the run up to speed are sharp.
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60.0);
  ASSERT_LT(r.speed, MotionBlur::kFromSpeed);
  EXPECT_EQ(blendOf(2), 0.0f);

  for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60.0);
  ASSERT_EQ(r.speed, Reel::FULL_SPEED);
  for (auto& weak : r.items) {
    const Item& cell = *weak.Get();
    const Image& image = *cell.node().GetImage();
    SCOPED_TRACE("symbol " + std::to_string(cell.Type()));
    EXPECT_EQ(image.blend, 1.0f);
    if (cell.Type() == 0) {
      EXPECT_EQ(image.blendSprite, nullptr);  // the blank has nothing to blur
    } else {
      ASSERT_NE(image.blendSprite, nullptr);
      EXPECT_EQ(image.blendSprite->path, "Images/item_" + std::to_string(cell.Type()) + "_blur");
    }
  }

  r.StopReel(0, 3);
  std::vector<float> blends;
  while (stops == 0) {
    world.RunFrame(1.0 / 60.0);
    blends.push_back(blendOf(2));
    ASSERT_LT(world.time.frameCount, 2000);
  }
  for (int i = 0; i < 5; ++i) {
    world.RunFrame(1.0 / 60.0);
    blends.push_back(blendOf(2));
  }
  // A fade, never back up, sharp well before the landing and at rest.
  for (size_t i = 1; i < blends.size(); ++i) EXPECT_LE(blends[i], blends[i - 1]) << "frame " << i;
  int between = 0;
  for (float b : blends) between += b > 0 && b < 1;
  EXPECT_GE(between, 1);
  // The frame before the stop, the stop's and those after it.
  ASSERT_GE(blends.size(), 7u);
  for (size_t i = blends.size() - 7; i < blends.size(); ++i) EXPECT_EQ(blends[i], 0.0f) << "frame " << i;
}

TEST_F(DrawnReelTest, ReducedMotionDrawsNoBlur) {
  Reel& r = MakeReel(Motion::Reduced);
  Spin(r);
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60.0);
  ASSERT_EQ(r.speed, Reel::FULL_SPEED);
  r.StopReel(0, 3);
  while (stops == 0) {
    world.RunFrame(1.0 / 60.0);
    for (auto& weak : r.items) ASSERT_EQ(weak.Get()->node().GetImage()->blend, 0.0f);
    ASSERT_LT(world.time.frameCount, 2000);
  }
}

TEST(MotionBlurShare, FollowsTheSpeedAndTheTravelLeft) {
  struct Case {
    float speed, travelLeft, share;
  };
  const Case cases[] = {
      {Reel::FULL_SPEED, MotionBlur::kNoStop, 1},  // running free
      {-600, MotionBlur::kNoStop, 0},              // the wind-up
      {1000, MotionBlur::kNoStop, 0},
      {1666.6667f, MotionBlur::kNoStop, 0.5f},
      {2290, 1000, 1},
      {2290, 140, 0.5f},  // nearing the stop
      {2290, 80, 0},
      {2290, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MotionBlur::Share(c.speed, c.travelLeft), c.share, 1e-5) << c.speed << ", " << c.travelLeft;
}

}  // namespace
}  // namespace vornix::test
