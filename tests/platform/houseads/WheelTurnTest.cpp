// The interstitial's prize wheel: a loop of a rest, a flick and two whole turns that
// slow to a stop where they began, drawn from the build's turned pictures of its face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/houseads/WheelTurn.h"
#include "tests/platform/houseads/HouseAdsFixture.h"

namespace vornix::test {
namespace {

using Pose = WheelTurn::Pose;
constexpr int kSharp = WheelTurn::kSharp;

TEST(WheelTurn, RestsIsFlungAndSlowsToAStopWhereItBeganEveryLoop) {
  struct Case {
    double seconds;
    float angle;
    Pose pose;
  };
  const Case cases[] = {
      {0, 0, {}},
      {0.4, 0, {}},                         // the flick
      {0.41, 5.990f, {kSharp, 1, 0.399f}},  // leaving the rest from the sharp face
      {1.3, 438.75f, {5, 6, 0.25f}},
      {1.6, 540, {12, 13, 0}},  // half-way in time, three quarters of the way round
      {2.0, 640, {18, 19, 0.6667f}},
      {2.79, 719.9875f, {23, kSharp, 0.9992f}},  // reaching it into the sharp face
      {2.8, 720, {}},
      {3.1, 720, {}},
      {3.2 + 1.3, 438.75f, {5, 6, 0.25f}},  // and again
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WheelTurn::Angle(c.seconds), c.angle, 0.01) << c.seconds;
    const Pose pose = WheelTurn::PoseAt(c.seconds);
    EXPECT_EQ(pose.picture, c.pose.picture) << c.seconds;
    EXPECT_EQ(pose.next, c.pose.next) << c.seconds;
    EXPECT_NEAR(pose.blend, c.pose.blend, 0.001) << c.seconds;
  }
}

// Frame by frame at 60 Hz the wheel never turns back or jumps, and a cross-fade only
// ever joins two neighbouring pictures.
TEST(WheelTurn, TurnsSmoothlyAndCrossFadesOnlyNeighbours) {
  float before = 0;
  for (int frame = 0; frame <= 2 * 192; ++frame) {
    const double t = frame / 60.0;
    const float angle = WheelTurn::Angle(t);
    if (std::fmod(t, WheelTurn::kLoop) > 1e-9) {
      EXPECT_GE(angle, before) << t;
      EXPECT_LE(angle - before, 600.f / 60 + 1e-3f) << t;
    }
    before = angle;
    const Pose pose = WheelTurn::PoseAt(t);
    if (pose.picture != kSharp && pose.next != kSharp) {
      EXPECT_EQ(pose.next, (pose.picture + 1) % WheelTurn::kFrames) << t;
    }
  }
}

// On screen with the built pictures: the interstitial's wheel shows every turned
// picture of its face in one loop, each the face's own size, and the sharp face at rest,
// under the hub and pointer that hold still.
TEST(WheelTurnOnScreen, TheInterstitialsWheelTurnsThroughEveryBuiltPictureAndRestsSharp) {
  const char* resources = std::getenv("VORNIX_RESOURCES");
  ASSERT_TRUE(resources && *resources) << "the built resources are named by VORNIX_RESOURCES";
  WorldOptions options = HouseAdsTest::Options({});
  options.resources = std::make_shared<Resources>(resources);
  World world(options);
  HouseAdHost host(world, {}, nullptr);
  HouseAdsSdk sdk(host);
  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd(kUnitId, {},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
  for (int i = 0; i < 70; ++i) world.RunFrame(1.0 / 60.0);
  ASSERT_TRUE(ad);
  ad->Show();
  ASSERT_NE(world.Find("AdView/Creative/Hub"), nullptr);
  ASSERT_NE(world.Find("AdView/Creative/Pointer"), nullptr);

  std::set<std::string> shown;
  std::set<std::string> resting;
  for (int frame = 1; frame <= 192; ++frame) {
    world.RunFrame(1.0 / 60.0);
    const Node* wheel = world.Find("AdView/Creative/Wheel");
    ASSERT_NE(wheel, nullptr);
    const Image& image = *wheel->GetImage();
    ASSERT_NE(image.sprite, nullptr) << frame;
    EXPECT_EQ(image.sprite->nativeSize, Vec2(476, 476)) << image.sprite->path;
    shown.insert(image.sprite->path);
    if (image.blend > 0) {
      ASSERT_NE(image.blendSprite, nullptr) << frame;
      EXPECT_EQ(image.blendSprite->nativeSize, Vec2(476, 476)) << image.blendSprite->path;
      shown.insert(image.blendSprite->path);
    } else if (frame < 24 || frame > 170) {
      resting.insert(image.sprite->path);
    }
  }
  EXPECT_EQ(shown.size(), size_t(WheelTurn::kFrames + 1));
  EXPECT_EQ(resting, std::set<std::string>{"Images/house_wheel_face"});
}

}  // namespace
}  // namespace vornix::test
