// Game.ShowInterstitial and the ad start-up of the creation hook, on the game with the
// scripted ads SDK and video-ad network.
#include "ads/GoogleMobileAdsScript.h"
#include "game/Game.h"
#include "platform/adsdk/ScriptedAdsSdk.h"
#include "platform/videoads/ScriptedVideoAdNetwork.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

class ShowInterstitial : public ::testing::Test {
 protected:
  std::shared_ptr<ScriptedAdsSdk> sdk = std::make_shared<ScriptedAdsSdk>();
  std::shared_ptr<ScriptedVideoAdNetwork> network = std::make_shared<ScriptedVideoAdNetwork>();
  GameHarness harness{LaunchOptions{}, nullptr, [this](SessionConfig& config) {
                        config.adsSdk = sdk;
                        config.videoAdNetwork = network;
                      }};
  Game& game = harness.game();
};

TEST_F(ShowInterstitial, TheCreationHookStartsBothSourcesAndTheBannerReSpreadsTheBoxes) {
  EXPECT_EQ(sdk->PendingInitializations(), 1u);
  EXPECT_EQ(network->gameId, "5738216");  // the shipped settings' Android game id
  harness.Frames(2);
  const float before = game.BANNER_HEIGHT;
  const Vec3 statBox = game.statBox->position;
  sdk->CompleteInitialization();
  sdk->banners.at(0)->DeliverLoaded(300);
  EXPECT_FLOAT_EQ(game.BANNER_HEIGHT, game.WIN_SIZE.y * 300 / 1920 + 5);
  EXPECT_NE(game.BANNER_HEIGHT, before);
  // The stat box sits two gaps below the top band: a quarter of the banner's growth each.
  EXPECT_NEAR(game.statBox->position.y, statBox.y + 2 * (game.BANNER_HEIGHT - before) * 0.25f, 1e-3f);
}

TEST_F(ShowInterstitial, UsesTheInterstitialElseTheVideoElseCallsBackAtOnce) {
  sdk->CompleteInitialization();
  network->CompleteInitialization();
  int called = 0;
  auto callback = [&] { ++called; };

  game.ShowInterstitial(callback);  // nothing loaded
  EXPECT_EQ(called, 1);

  network->DeliverLoaded("Android_Interstitial");
  game.ShowInterstitial(callback);
  EXPECT_EQ(network->PendingShows("Android_Interstitial"), 1u);
  EXPECT_EQ(called, 1);
  network->DeliverShowCompleted("Android_Interstitial", VideoAdCompletion::Skipped);
  EXPECT_EQ(called, 2);

  network->DeliverLoaded("Android_Interstitial");
  while (sdk->PendingInterstitialLoads() > 1) sdk->DeliverInterstitialLoadFailed();
  auto ad = sdk->DeliverInterstitialLoaded();
  game.ShowInterstitial(callback);
  EXPECT_EQ(ad->showCount, 1);
  EXPECT_EQ(network->PendingShows("Android_Interstitial"), 0u);
  ad->DeliverClosed();
  EXPECT_EQ(called, 3);
}

}  // namespace
}  // namespace vornix::test
