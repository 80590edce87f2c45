// The game with the house-ad network, as a player meets it: the banner and the boxes
// above it, a full-screen ad between screens that takes every touch until closed, the
// consent form in the consent region, and no ads at all with --ads none.
#include <fstream>
#include <set>
#include <string>

#include "game/Game.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

constexpr const char* kSpin = "GameView/BG/Button Box/Spin Button";

TEST(HouseAdsInGame, TheBannerLoadsAfterASecondAndTheBoxesMakeRoomForIt) {
  GameHarness harness;
  Game& game = harness.game();
  harness.Frames(2);
  EXPECT_EQ(harness.Find("BannerView"), nullptr);
  EXPECT_FLOAT_EQ(game.BANNER_HEIGHT, 160);  // the start-up estimate at 480 dpi
  harness.Advance(1.1);
  Node* banner = harness.Find("BannerView/Banner");
  ASSERT_NE(banner, nullptr);
  // 270 pixels of 1920: the banner's own height, and 5 units above it.
  EXPECT_FLOAT_EQ(game.BANNER_HEIGHT, game.WIN_SIZE.y * 270 / 1920 + 5);
  EXPECT_NEAR(banner->size.y, game.WIN_SIZE.y * 270 / 1920, 1e-3f);
  EXPECT_NEAR(banner->position.y, -game.WIN_SIZE.y * 0.5f + banner->size.y * 0.5f, 1e-3f);
  // The button box's lower edge stays above the banner.
  Node* buttons = game.buttonBox.Get();
  ASSERT_NE(buttons, nullptr);
  EXPECT_GT(buttons->WorldRect().yMin, banner->WorldRect().yMax);
}

TEST(HouseAdsInGame, AFullScreenAdCoversTheGameUntilItsCloseButtonIsClicked) {
  // No cap on interstitials, so the network's video can stand in right after one.
  const auto folder = TempDataDir();
  const auto settings = folder / "uncapped.json";
  std::ofstream(settings) << R"({"ads": {"interstitialMinSeconds": 0}})";
  LaunchOptions launch;
  launch.settings = settings.string();
  GameHarness harness(launch);
  Game& game = harness.game();
  harness.Advance(1.1);  // the interstitial has loaded with the banner
  int called = 0;
  game.ShowInterstitial([&] { ++called; });
  harness.Frames(1);
  ASSERT_NE(harness.Find("AdView/Countdown"), nullptr);
  EXPECT_EQ(harness.Find("AdView/Countdown")->GetText()->text, "Close in 5");
  EXPECT_FALSE(harness.Find("AdView/Close")->activeSelf());

  ASSERT_TRUE(harness.Click(kSpin));  // under the ad: nothing happens
  EXPECT_FALSE(game.isSpinning);
  EXPECT_EQ(called, 0);

  harness.Advance(5);
  ASSERT_TRUE(harness.Find("AdView/Close")->activeSelf());
  ASSERT_TRUE(harness.Click("AdView/Close"));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(harness.Find("AdView"), nullptr);
  harness.Frames(30);
  EXPECT_EQ(called, 1);
  // The next interstitial is still loading; meanwhile the network's video stands in.
  game.ShowInterstitial([&] { ++called; });
  harness.Frames(1);
  EXPECT_EQ(harness.Find("AdView/Countdown")->GetText()->text, "Ad ends in 15");
  std::filesystem::remove_all(folder);
}

// Over a whole loop of the interstitial the wheel shows its turned pictures, unless
// the player asked for reduced motion: then it rests on its sharp face.
TEST(HouseAdsInGame, TheInterstitialsWheelTurnsUnlessMotionIsReduced) {
  for (const bool isReduced : {false, true}) {
    LaunchOptions launch;
    launch.reducedMotion = isReduced;
    GameHarness harness(launch);
    harness.Advance(1.1);  // the interstitial has loaded with the banner
    harness.game().ShowInterstitial(nullptr);
    std::set<std::string> shown;
    for (int frame = 0; frame < 200; ++frame) {
      harness.Frames(1);
      Node* wheel = harness.Find("AdView/Creative/Wheel");
      ASSERT_NE(wheel, nullptr);
      const Image* image = wheel->GetImage();
      ASSERT_TRUE(image && image->sprite);
      shown.insert(image->sprite->path);
      if (image->blendSprite && image->blend > 0) shown.insert(image->blendSprite->path);
    }
    if (isReduced) {
      EXPECT_EQ(shown, std::set<std::string>{"Images/house_wheel_face"});
    } else {
      EXPECT_GT(shown.size(), 20u);
    }
  }
}

TEST(HouseAdsInGame, WithAdsNoneNothingCoversTheGameAndTheCallbackRunsAtOnce) {
  LaunchOptions launch;
  launch.ads = "none";
  GameHarness harness(launch);
  Game& game = harness.game();
  harness.Advance(2);
  int called = 0;
  game.ShowInterstitial([&] { ++called; });
  EXPECT_EQ(called, 1);
  harness.Frames(1);
  for (const char* root : {"BannerView", "AdView", "ConsentView"})
    EXPECT_EQ(harness.Find(root), nullptr) << root;
  EXPECT_FLOAT_EQ(game.BANNER_HEIGHT, 160);
  ASSERT_TRUE(harness.Click(kSpin));
  EXPECT_TRUE(game.isSpinning);
}

TEST(HouseAdsInGame, InTheConsentRegionTheFormComesOnceAndItsAnswerStartsTheAdsAgain) {
  const auto data = TempDataDir();
  const auto settings = data / "eea.json";
  std::ofstream(settings) << R"({"ads": {"consent": {"region": "EEA"}}})";
  LaunchOptions launch;
  launch.dataDir = data.string();
  launch.settings = settings.string();
  {
    GameHarness harness(launch);
    harness.Frames(3);
    ASSERT_NE(harness.Find("ConsentView/Box/Consent"), nullptr);
    ASSERT_TRUE(harness.Click("ConsentView/Box/Do not consent"));
    harness.Frames(1);
    EXPECT_EQ(harness.Find("ConsentView"), nullptr);
    int initialisations = 0;
    for (auto& call : harness.world().services.Calls("ads")) initialisations += call.call == "Initialize";
    EXPECT_EQ(initialisations, 2);
  }
  {
    GameHarness harness(launch);  // the next start remembers the answer
    harness.Frames(3);
    EXPECT_EQ(harness.Find("ConsentView"), nullptr);
  }
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace vornix::test
