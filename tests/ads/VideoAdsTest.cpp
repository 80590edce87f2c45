// The video-ad component against the scripted network.
#include "ads/VideoAdsScript.h"
#include "tests/ads/AdsFixture.h"

namespace vornix::test {
namespace {

// Drives VideoAdsScript step by step against a network double that acts only when a test tells it
// to. The usual path is InitializeAds, CompleteInitialization, a delivered load, ShowAd with a
// callback, then a delivered outcome. Ready takes a component from Make as far as the loaded
// Android placement. The components made within one test share the fixture's network and world, so
// requests left over from one can show up in the counts of the next.
class VideoAds : public AdsTest {
 protected:
  VideoAdsScript& Make(bool isIos = false) {
    auto& video = world.CreateRoot("VideoAds").AddComponent<VideoAdsScript>(network, isIos);
    // Both ids are set whatever the platform, so a wrong choice shows up as the other id and not
    // as an empty one.
    video._androidGameId = Settings().androidGameId;
    video._iOsGameId = Settings().iOsGameId;
    return video;
  }
  // Initialised with auto-load and the placement loaded.
  VideoAdsScript& Ready() {
    VideoAdsScript& video = Make();
    video.InitializeAds(true);
    network.CompleteInitialization();
    network.DeliverLoaded("Android_Interstitial");
    return video;
  }
};

TEST_F(VideoAds, ThePlatformPicksTheGameIdAndThePlacement) {
  for (bool isIos : {false, true}) {
    VideoAdsScript& video = Make(isIos);
    // Tying test mode to the platform gives the flag both values: false with 1234567, then true
    // with 7654321. A constant passed to the network would fail one pass.
    video._testMode = isIos;
    video.InitializeAds(true);
    EXPECT_EQ(network.gameId, isIos ? "7654321" : "1234567");
    EXPECT_EQ(network.testMode, isIos);
    network.CompleteInitialization();
    EXPECT_EQ(network.PendingLoads(isIos ? "iOS_Interstitial" : "Android_Interstitial"), 1u);
  }
}

TEST_F(VideoAds, WithoutAutoLoadNothingLoadsUntilLoadAdAndLoadAdWaitsForTheInitialisation) {
  VideoAdsScript& video = Make();
  video.InitializeAds(false);
  video.LoadAd();  // not initialised yet: nothing
  network.CompleteInitialization();
  // The early LoadAd is dropped, not queued: had it been kept until the initialisation, this count
  // would be 1.
  EXPECT_EQ(Count("videoAds", "Load"), 0);
  video.LoadAd();
  EXPECT_EQ(network.PendingLoads("Android_Interstitial"), 1u);
  EXPECT_FALSE(video.IsLoaded());
  network.DeliverLoaded("Android_Interstitial");
  EXPECT_TRUE(video.IsLoaded());
}

TEST_F(VideoAds, IsLoadedNeedsTheNetworkInitialisedAndThePlacementItself) {
  VideoAdsScript& video = Ready();
  EXPECT_TRUE(video.IsLoaded());
  // The placement stays loaded here, so only the network's state can turn the answer to false.
  network.isInitialized = false;
  EXPECT_FALSE(video.IsLoaded());

  VideoAdsScript& other = Make();
  other.InitializeAds(true);
  network.CompleteInitialization();
  network.DeliverLoaded("Android_Interstitial", "Android_Rewarded");  // another placement's report
  EXPECT_FALSE(other.IsLoaded());
  other.OnInitializationFailed(1, "gone");
  other.LoadAd();
  // The auto-load request was already answered above, so a pending one here could only come from
  // LoadAd after the failure.
  EXPECT_EQ(network.PendingLoads("Android_Interstitial"), 0u);
}

TEST_F(VideoAds, EveryCompletionStateCallsBackAndLoadsAgain) {
  for (auto state :
       {VideoAdCompletion::Skipped, VideoAdCompletion::Completed, VideoAdCompletion::Undetermined}) {
    VideoAdsScript& video = Ready();
    int called = 0;
    video.ShowAd([&] { ++called; });
    network.DeliverShowStarted("Android_Interstitial");
    network.DeliverShowClicked("Android_Interstitial");
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(network.DeliverShowCompleted("Android_Interstitial", state));
    EXPECT_EQ(called, 1) << ToString(state);
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(network.PendingLoads("Android_Interstitial"), 1u);
    // Ends the reload that the completion started, so that the next pass counts only its own
    // request.
    network.DeliverLoadFailed("Android_Interstitial");
  }
}

TEST_F(VideoAds, AReportForAnotherPlacementLeavesTheCallbackPending) {
  VideoAdsScript& video = Ready();
  int called = 0;
  video.ShowAd([&] { ++called; });
  network.DeliverShowCompleted("Android_Interstitial", VideoAdCompletion::Completed, "Android_Rewarded");
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(video.IsLoaded());
  EXPECT_EQ(network.PendingLoads("Android_Interstitial"), 0u);
  video.OnShowFailed("Android_Rewarded", 1, "not ours");
  EXPECT_EQ(called, 0);
  // The same callback, left pending by both foreign reports, runs once its own placement is named.
  video.OnShowCompleted("Android_Interstitial", VideoAdCompletion::Completed);
  EXPECT_EQ(called, 1);
}

TEST_F(VideoAds, AFailedShowCallsBackKeepsThePlacementAndLoadsNothing) {
  VideoAdsScript& video = Ready();
  int called = 0;
  video.ShowAd([&] { ++called; });
  network.DeliverShowFailed("Android_Interstitial");
  EXPECT_EQ(called, 1);
  // A failed show does not use up the ad, which is why the shows below need no new load.
  EXPECT_TRUE(video.IsLoaded());
  EXPECT_EQ(network.PendingLoads("Android_Interstitial"), 0u);
  // A second show replaces a pending callback; only the latest one is called.
  int first = 0, second = 0;
  video.ShowAd([&] { ++first; });
  video.ShowAd([&] { ++second; });
  network.DeliverShowCompleted("Android_Interstitial", VideoAdCompletion::Completed);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace vornix::test
