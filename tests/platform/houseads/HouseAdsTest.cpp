// The house-ad network as a player meets it: banners at the bottom after the load
// delay, full-screen ads with their countdown and close button over everything,
// and the events each of them reports.
#include "tests/platform/houseads/HouseAdsFixture.h"

namespace vornix::test {
namespace {

// Hears every report of the video-ad network, in order.
struct NetworkEar : VideoAdInitializationListener, VideoAdLoadListener, VideoAdShowListener {
  // One object takes all three listener roles, so initialisation, loading and showing land in a
  // single sequence and a test can compare their order at once.
  std::vector<std::string> heard;
  void OnInitializationComplete() override { heard.emplace_back("initialized"); }
  // The message is dropped here and in the other failure reports; tests compare the error code
  // alone.
  void OnInitializationFailed(int error, const std::string&) override {
    heard.push_back("initFailed " + std::to_string(error));
  }
  void OnPlacementLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
  void OnPlacementFailedToLoad(const std::string& p, int error, const std::string&) override {
    heard.push_back("loadFailed " + p + " " + std::to_string(error));
  }
  void OnShowFailed(const std::string& p, int error, const std::string&) override {
    heard.push_back("showFailed " + p + " " + std::to_string(error));
  }
  void OnShowStarted(const std::string& p) override { heard.push_back("started " + p); }
  void OnShowClicked(const std::string& p) override { heard.push_back("clicked " + p); }
  void OnShowCompleted(const std::string& p, VideoAdCompletion state) override {
    heard.push_back("completed " + p + " " + ToString(state));
  }
};

// Everything a full-screen ad of the SDK reports, in order.
template <class Ad>
std::shared_ptr<std::vector<std::string>> Listen(Ad& ad) {
  // Shared between the ad's handlers and the test, so the list stays valid whichever of them goes
  // first. Call Listen before Show, because the first events arrive while Show is still running.
  auto events = std::make_shared<std::vector<std::string>>();
  ad.onAdFullScreenContentOpened = [events] { events->push_back("opened"); };
  ad.onAdFullScreenContentClosed = [events] { events->push_back("closed"); };
  ad.onAdFullScreenContentFailed = [events](const AdError& e) {
    events->push_back("failed " + std::to_string(e.code));
  };
  ad.onAdImpressionRecorded = [events] { events->push_back("impression"); };
  ad.onAdClicked = [events] { events->push_back("clicked"); };
  // Keeps the currency and leaves out the amount, so the tests do not depend on what an ad pays.
  ad.onAdPaid = [events](const AdValue& v) { events->push_back("paid " + v.currencyCode); };
  return events;
}

using Events = std::vector<std::string>;

TEST_F(HouseAdsTest, ABannerLoadsAfterTheDelayAtTheBottomOfTheScreen) {
  auto banner = sdk.CreateBannerView(
      kUnitId, sdk.FullWidthAnchoredAdaptiveBannerSize(AdOrientation::Portrait), AdPosition::Bottom);
  int loaded = 0;
  banner->onAdLoaded = [&] { ++loaded; };
  banner->LoadAd({});
  // The default delay is 1 s. This runs 57 frames of 1/60 s, just short of it, and the next 0.1 s
  // adds 6 more, which makes 1.05 s.
  Advance(0.95);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(world.Find("BannerView"), nullptr);
  Advance(0.1);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(banner->GetHeightInPixels(), 270);  // 3 x 90 dp on a 1080 x 1920 screen at 480 dpi
  Node* shown = world.Find("BannerView/Banner");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->size.x, 1080);
  EXPECT_EQ(shown->size.y, 270);
  // Positions count from the screen's centre with y pointing up: the bottom edge is at -960, and
  // half the banner's height of 270 puts its centre at -825.
  EXPECT_EQ(shown->position.y, -960 + 135);
  EXPECT_NE(world.Find("BannerView/Banner/Creative"), nullptr);

  banner->Destroy();
  Frames(1);
  EXPECT_EQ(world.Find("BannerView/Banner"), nullptr);
}

// The size is the expected one in dp, the pixels the expected height on that screen.
struct BannerHeightCase {
  Screen screen;
  AdSize size;
  float pixels;
};

// Not derived from HouseAdsTest, whose constructor would build a world with the default screen;
// each case builds its own.
class BannerHeight : public ::testing::TestWithParam<BannerHeightCase> {};

TEST_P(BannerHeight, IsFifteenPercentOfTheScreenBetween50And90Dp) {
  const auto& c = GetParam();
  // The order of these three is fixed: the host works on the world and the SDK on the host, so
  // they are also destroyed the other way round.
  World world(HouseAdsTest::Options(c.screen));
  HouseAdHost host(world, {}, nullptr);
  HouseAdsSdk sdk(host);
  const AdSize size = sdk.FullWidthAnchoredAdaptiveBannerSize(AdOrientation::Portrait);
  EXPECT_EQ(size.width, c.size.width);
  EXPECT_EQ(size.height, c.size.height);
  auto banner = sdk.CreateBannerView(kUnitId, size, AdPosition::Bottom);
  EXPECT_EQ(banner->GetHeightInPixels(), c.pixels);
}

// Worked for 1536 x 2048 at 264 dpi: one dp is 264 / 160 = 1.65 pixels, so the width is 931 dp and
// 15 percent of the height is about 186 dp, cut to 90; 90 x 1.65 = 148.5 gives 149 pixels. For 240
// x 320 at 160 dpi, 15 percent is 48 dp, raised to 50.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerHeight,
    ::testing::Values(BannerHeightCase{{1080, 1920, 480, {0, 0, 1080, 1920}}, {360, 90}, 270},
                      BannerHeightCase{{720, 1280, 320, {0, 0, 720, 1280}}, {360, 90}, 180},
                      BannerHeightCase{{1536, 2048, 264, {0, 0, 1536, 2048}}, {931, 90}, 149},
                      // 0.15 x 450 dp = 67.5 dp: the pixels are rounded, not the dp.
                      BannerHeightCase{{300, 450, 160, {0, 0, 300, 450}}, {300, 68}, 68},
                      BannerHeightCase{{240, 320, 160, {0, 0, 240, 320}}, {240, 50}, 50}));

TEST_F(HouseAdsTest, LoadsFailWithAMalformedUnitIdOrWithoutFill) {
  struct Case {
    std::string unitId;
    int expected;  // error code, or -1 for an ad
  };
  // The last case is a valid id with a line break after it: the whole text has to match, not just
  // its beginning.
  const Case cases[] = {{kUnitId, -1},
                        {"ca-app-pub-123/456", kAdErrorInvalidRequest},
                        {"", kAdErrorInvalidRequest},
                        {std::string(kUnitId) + "\n", kAdErrorInvalidRequest}};
  for (const auto& c : cases) {
    // -2 stands for a callback that did not come, which matches none of the expected values.
    int result = -2;
    sdk.LoadInterstitialAd(c.unitId, {},
                           [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                             // The error is read just when there is no ad, so a failed load has to
                             // bring one.
                             result = ad ? -1 : error->code;
                           });
    Advance(1.05);
    EXPECT_EQ(result, c.expected) << c.unitId;
  }
}

TEST(HouseAdFill, HalfFillServesEveryOtherLoadAndNoneServesNothing) {
  for (double fill : {0.0, 0.5, 1.0}) {
    World world;
    HouseAdSettings settings;
    settings.interstitialFill = fill;
    // Without a delay, all six loads are answered within the single frame run below.
    settings.loadDelay = 0;
    HouseAdHost host(world, settings, nullptr);
    HouseAdsSdk sdk(host);
    std::string served;
    for (int i = 0; i < 6; ++i)
      sdk.LoadInterstitialAd(kUnitId, {},
                             [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                               // Any error other than "no fill" becomes "?", which fits none of
                               // the expected patterns.
                               served += ad ? "+" : (error->code == kAdErrorNoFill ? "-" : "?");
                             });
    world.RunFrame(1.0 / 60);
    // Half fill follows a fixed pattern and not chance: the first load goes empty and the second
    // is served, and so on in turn.
    EXPECT_EQ(served, fill == 0 ? "------" : fill == 1 ? "++++++" : "-+-+-+") << fill;
  }
}

TEST_F(HouseAdsTest, AnInterstitialShowsACountdownThenItsCloseButtonAndReportsOnce) {
  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd(kUnitId, {},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
  Advance(1.05);
  ASSERT_TRUE(ad);
  auto events = Listen(*ad);
  ASSERT_TRUE(ad->CanShowAd());
  ad->Show();
  // These three arrive during Show itself, before any frame has run.
  EXPECT_EQ(*events, (Events{"opened", "impression", "paid USD"}));
  // Showing uses the ad up at once, not when it is closed.
  EXPECT_FALSE(ad->CanShowAd());
  Frames(1);
  ASSERT_NE(world.Find("AdView/Countdown"), nullptr);
  EXPECT_EQ(world.Find("AdView/Countdown")->GetText()->text, "Close in 5");
  EXPECT_FALSE(Active("AdView/Close"));
  // With the frame above this makes 295 frames, about 4.92 s, so the button is still hidden; the
  // next 6 frames pass the 5 s.
  Advance(4.9);
  EXPECT_FALSE(Active("AdView/Close"));
  Advance(0.1);
  EXPECT_TRUE(Active("AdView/Close"));
  EXPECT_TRUE(Click("AdView/Close"));
  EXPECT_EQ(*events, (Events{"opened", "impression", "paid USD", "closed"}));
  EXPECT_EQ(world.Find("AdView"), nullptr);

  ad->Show();  // an ad is shown once
  Frames(1);
  EXPECT_EQ(events->back(), "failed " + std::to_string(kAdErrorAlreadyShown));
  EXPECT_EQ(world.Find("AdView"), nullptr);
}

// Frames of 1/8 s land on the five seconds exactly: the close button comes with the
// frame that reaches them, not a frame later.
TEST_F(HouseAdsTest, AnInterstitialsCloseButtonComesOnTheFrameThatReachesFiveSeconds) {
  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd(kUnitId, {},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
  Advance(1.05);
  ASSERT_TRUE(ad);
  ad->Show();
  // 1/8 is exact in binary, so 40 steps add up to 5 without rounding: step 39 is at 4.875 s and
  // still without a button. Step 41 checks that the button stays.
  for (int step = 1; step <= 41; ++step) {
    world.RunFrame(0.125);
    EXPECT_EQ(Active("AdView/Close"), step >= 40) << step * 0.125 << " s after the ad was shown";
  }
}

TEST_F(HouseAdsTest, TouchesUnderAnOpenAdReachNothingAndItsStoreButtonCountsAsAClick) {
  Node& game = world.CreateRoot("GameView");
  auto button = std::make_unique<Node>("Button");
  button->size = {2000, 3000};  // under every point of the screen
  button->AddImage();
  int pressed = 0;
  button->AddButton().onClick = [&] { ++pressed; };
  game.AddChild(std::move(button));
  // Proves first that the button can be reached, so an unchanged count under the ad can be put
  // down to the ad.
  ASSERT_TRUE(Click("GameView/Button"));
  ASSERT_EQ(pressed, 1);

  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd(kUnitId, {},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
  Advance(1.05);
  auto events = Listen(*ad);
  ad->Show();
  Frames(1);
  // True here says just that the node was found and its centre pressed; whether the press got
  // through shows in the count.
  EXPECT_TRUE(Click("GameView/Button"));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Click("AdView/Creative/Install"));
  EXPECT_EQ(events->back(), "clicked");
  ASSERT_FALSE(world.services.Calls("url").empty());
  // The store page is requested through the world's url service, so the test reads the address
  // from the log and no store is opened.
  EXPECT_EQ(world.services.Calls("url").back().args["url"], "market://details?id=com.quillmere.goldenwheel");
}

TEST_F(HouseAdsTest, ARewardedVideoEarnsItsRewardOnlyWhenWatchedToTheEnd) {
  // The video lasts 15 s: 6 s is late enough for the close button to work but too early for the
  // reward, and 15.1 s is past the end.
  for (double watched : {6.0, 15.1}) {
    std::shared_ptr<RewardedAd> ad;
    sdk.LoadRewardedAd(kUnitId, {}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
    Advance(1.05);
    ASSERT_TRUE(ad);
    auto events = Listen(*ad);
    ad->Show([events](const Reward&) { events->push_back("earned"); });
    Frames(1);
    EXPECT_EQ(world.Find("AdView/Countdown")->GetText()->text, "Reward in 15");
    Advance(watched);
    EXPECT_TRUE(Click("AdView/Close"));
    // Before the end the close button just opens a question, so a second click is needed to close
    // the ad.
    if (watched < 15) {
      EXPECT_TRUE(Click("AdView/Question/Close video"));
    }
    // The reward comes when the video reaches its end, and therefore before "closed".
    const Events expected = watched < 15 ? Events{"opened", "impression", "paid USD", "closed"}
                                         : Events{"opened", "impression", "paid USD", "earned", "closed"};
    EXPECT_EQ(*events, expected) << watched;
  }
}

// Closing a video early asks first and the video stands still behind the question:
// "Keep watching" plays it on to its reward, "Close video" closes it unpaid.
TEST_F(HouseAdsTest, ClosingAVideoEarlyAsksWhetherToLoseTheReward) {
  for (bool keepWatching : {true, false}) {
    std::shared_ptr<RewardedAd> ad;
    sdk.LoadRewardedAd(kUnitId, {}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
    Advance(1.05);
    ASSERT_TRUE(ad);
    auto events = Listen(*ad);
    ad->Show([events](const Reward&) { events->push_back("earned"); });
    Advance(8);
    ASSERT_TRUE(Click("AdView/Close"));
    ASSERT_NE(world.Find("AdView/Question"), nullptr) << keepWatching;
    EXPECT_EQ(world.Find("AdView/Question/Question Label")->GetText()->text,
              "Close the video? You will lose the reward.");
    // The close button is hidden behind the question, so the two answers are the way on.
    EXPECT_FALSE(Active("AdView/Close"));
    // Copied as text, because the label is read again after the wait and has to be unchanged.
    const std::string countdown = world.Find("AdView/Countdown")->GetText()->text;
    Advance(3);  // the video stands still while the question is up
    EXPECT_EQ(world.Find("AdView/Countdown")->GetText()->text, countdown);
    const Events opened{"opened", "impression", "paid USD"};
    EXPECT_EQ(*events, opened);
    if (keepWatching) {
      ASSERT_TRUE(Click("AdView/Question/Keep watching"));
      EXPECT_EQ(world.Find("AdView/Question"), nullptr);
      Advance(15 - 8 - 0.2);  // 8 s played before the question, 14.8 s now
      EXPECT_EQ(*events, opened);
      // Carries the video to about 15.1 s. Each click above also runs one frame, but two frames
      // are 0.03 s and fit into the 0.2 s that were left before the end.
      Advance(0.3);
      EXPECT_EQ(*events, (Events{"opened", "impression", "paid USD", "earned"}));
      ASSERT_TRUE(Click("AdView/Close"));  // after the end nothing is asked
      EXPECT_EQ(events->back(), "closed");
    } else {
      ASSERT_TRUE(Click("AdView/Question/Close video"));
      EXPECT_EQ(*events, (Events{"opened", "impression", "paid USD", "closed"}));
    }
    EXPECT_EQ(world.Find("AdView"), nullptr);
  }
}

TEST_F(HouseAdsTest, OnlyOneFullScreenAdIsOnScreenAtATime) {
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 2; ++i)
    sdk.LoadInterstitialAd(
        kUnitId, {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ads.push_back(a); });
  Advance(1.05);
  ASSERT_EQ(ads.size(), 2u);
  auto second = Listen(*ads[1]);
  ads[0]->Show();
  // No frame runs between the two calls, so the first ad has to claim the screen within its own
  // Show. The second fails as "not ready" and not as "already shown", since it was not on screen.
  ads[1]->Show();
  Frames(1);
  EXPECT_EQ(*second, (Events{"failed " + std::to_string(kAdErrorNotReady)}));
}

TEST_F(HouseAdsTest, TheVideoNetworkReportsSkippedOrCompletedByWhenTheVideoWasClosed) {
  auto ear = std::make_shared<NetworkEar>();
  // Has to fail at once and not wait for the initialisation, which is why its failure comes first
  // in the list below.
  network.Load("Android_Interstitial", ear);  // before initialisation
  network.Initialize("1234567", false, ear);
  Frames(1);
  EXPECT_TRUE(network.IsInitialized());
  for (double watched : {5.5, 15.1}) {
    // Loaded again in each round, because one load is good for one show.
    network.Load("Android_Interstitial", ear);
    Advance(1.05);
    network.Show("Android_Interstitial", ear);
    Frames(1);
    EXPECT_EQ(world.Find("AdView/Countdown")->GetText()->text, "Ad ends in 15");
    Advance(watched);
    EXPECT_TRUE(Click("AdView/Close"));
    // Closed at 5.5 s the video needs the question answered and counts as skipped; at 15.1 s it
    // closes directly and counts as completed.
    if (watched < 15) {
      EXPECT_TRUE(Click("AdView/Question/Close video"));
    }
  }
  network.Show("Android_Interstitial", ear);  // shown once per load
  Frames(1);
  const std::string notReady = std::to_string(kVideoAdErrorNotReady);
  EXPECT_EQ(ear->heard,
            (Events{"loadFailed Android_Interstitial " + std::to_string(kVideoAdErrorNotInitialized),
                    "initialized", "loaded Android_Interstitial", "started Android_Interstitial",
                    "completed Android_Interstitial skipped", "loaded Android_Interstitial",
                    "started Android_Interstitial", "completed Android_Interstitial completed",
                    "showFailed Android_Interstitial " + notReady}));
}

TEST_F(HouseAdsTest, AMalformedGameIdFailsTheInitialisationAndAGoneListenerHearsNothing) {
  auto ear = std::make_shared<NetworkEar>();
  network.Initialize("12345", false, ear);
  auto gone = std::make_shared<NetworkEar>();
  network.Initialize("1234567", false, gone);
  // Drops the last owner before the frame that delivers the reports. The network must not keep the
  // listener alive or call it afterwards; the log then notes the listener as "gone".
  gone.reset();
  Frames(1);
  EXPECT_EQ(ear->heard, (Events{"initFailed " + std::to_string(kVideoAdErrorInvalidArgument)}));
  EXPECT_EQ(world.services.Calls("videoAds").back().args["listener"], "gone");
}

TEST_F(HouseAdsTest, TheServiceLogHoldsEveryCallAndEventWithItsFrame) {
  sdk.Initialize([](const InitializationStatus&) {});
  sdk.SetRaiseAdEventsOnMainThread(true);
  // The completion is delivered by this frame, so it is logged after both calls above although it
  // belongs to the first.
  Frames(1);
  auto banner = sdk.CreateBannerView(kUnitId, {360, 90}, AdPosition::Bottom);
  banner->LoadAd({});
  Advance(1.05);
  EXPECT_EQ(Calls("ads"), (Events{"Initialize", "SetRaiseAdEventsOnMainThread", "InitializationComplete",
                                  "CreateBannerView", "Banner.LoadAd", "Banner.Loaded"}));
  const auto& calls = world.services.Calls("ads");
  // Nothing had run when Initialize was called, hence frame 0; its completion, the third entry,
  // carries the frame that delivered it.
  EXPECT_EQ(calls[0].frame, 0);
  EXPECT_EQ(calls[2].frame, 1);
  EXPECT_EQ(calls.back().args["heightInPixels"], 270);
}

// The same world with three operations set to fail. The settings go through the base constructor
// because the host takes them when it is built.
class InjectedFailures : public HouseAdsTest {
 protected:
  // Static because it runs before the base class, and so before this object, is built.
  static HouseAdSettings Failing() {
    HouseAdSettings settings;
    settings.failures = {"interstitialShow", "rewardedLoad", "videoShow"};
    return settings;
  }
  InjectedFailures() : HouseAdsTest(Failing()) {}
};

TEST_F(InjectedFailures, FailTheirOperationWithoutPuttingAnythingOnScreen) {
  std::shared_ptr<InterstitialAd> interstitial;
  std::optional<AdError> rewardedError;
  // Loading an interstitial is not among the failures, so the ad arrives and fails when it is
  // shown; for the rewarded ad the load itself fails.
  sdk.LoadInterstitialAd(kUnitId, {}, [&](auto ad, std::optional<AdError>) { interstitial = ad; });
  sdk.LoadRewardedAd(kUnitId, {}, [&](auto, std::optional<AdError> error) { rewardedError = error; });
  auto ear = std::make_shared<NetworkEar>();
  network.Initialize("1234567", false, ear);
  // Lets the initialisation finish, as a load before that would fail for a different reason.
  Frames(1);
  network.Load("Android_Interstitial", ear);
  Advance(1.05);
  ASSERT_TRUE(interstitial);
  ASSERT_TRUE(rewardedError);
  EXPECT_EQ(rewardedError->code, kAdErrorInternal);
  auto events = Listen(*interstitial);
  interstitial->Show();
  network.Show("Android_Interstitial", ear);
  Frames(1);
  // The failure stands alone: no "opened", impression or payment may be reported for an ad that
  // did not appear.
  EXPECT_EQ(*events, (Events{"failed " + std::to_string(kAdErrorInternal)}));
  EXPECT_EQ(ear->heard.back(), "showFailed Android_Interstitial " + std::to_string(kVideoAdErrorInternal));
  EXPECT_EQ(world.Find("AdView"), nullptr);
}

}  // namespace
}  // namespace vornix::test
