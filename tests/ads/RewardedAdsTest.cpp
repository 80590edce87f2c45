// The rewarded-ads component against both scripted sources: every row of its outcome
// table, the preference for the ads SDK and the one-callback-per-show rule.
#include "ads/RewardedAdsScript.h"
#include "tests/ads/AdsFixture.h"

namespace vornix::test {
namespace {

// The placement of a component built with false as its last argument; true selects "iOS_Rewarded"
// instead.
constexpr const char* kPlacement = "Android_Rewarded";

// The component sits on a button node and has already called LoadAd when a test begins, so each
// test starts with one load pending at the ads SDK and one at the video network. Tests answer
// these, show an ad and compare the recorded results.
class RewardedAds : public AdsTest {
 protected:
  Node& button = world.CreateRoot("Video Button");
  // LoadAd hands back the component, which lets the reference be bound in the same expression. It
  // needs button, so button is declared first.
  RewardedAdsScript& rewarded =
      button.AddComponent<RewardedAdsScript>(sdk, network, Settings().rewardedAdUnitId, false).LoadAd();
  // Holds one entry for each callback. An empty list means no answer at all, which is a different
  // outcome from false.
  std::vector<bool> results;

  void Show() {
    rewarded.ShowAd([this](bool earned) { results.push_back(earned); });
  }
};

TEST_F(RewardedAds, LoadAdAsksBothSourcesAndIsLoadedFollowsEither) {
  EXPECT_EQ(network.PendingLoads(kPlacement), 1u);
  EXPECT_EQ(sdk.PendingRewardedLoads(), 1u);
  EXPECT_EQ(world.services.Calls("ads").back().args["adUnitId"], Settings().rewardedAdUnitId);
  EXPECT_FALSE(rewarded.IsLoaded());
  // Answers the pending load but names another placement, which the component must not take for
  // its own.
  network.DeliverLoaded(kPlacement, "Android_Interstitial");  // another placement
  EXPECT_FALSE(rewarded.IsLoaded());

  auto ad = sdk.DeliverRewardedLoaded();
  EXPECT_TRUE(rewarded.IsLoaded());
  // IsLoaded asks the ad each time, so an ad that can no longer be shown stops counting without
  // any event.
  ad->canShow = false;
  EXPECT_FALSE(rewarded.IsLoaded());
}

TEST_F(RewardedAds, OnIosTheNetworkPlacementIsTheIosOne) {
  auto& ios = world.CreateRoot("Other").AddComponent<RewardedAdsScript>(sdk, network, "", true).LoadAd();
  EXPECT_EQ(network.PendingLoads("iOS_Rewarded"), 1u);
  network.DeliverLoaded("iOS_Rewarded");
  EXPECT_TRUE(ios.IsLoaded());
}

TEST_F(RewardedAds, NothingLoadedAnswersFalseBeforeShowAdReturns) {
  Show();
  EXPECT_EQ(results, std::vector<bool>{false});
  // The false came from the component itself; neither source was asked to show anything.
  EXPECT_EQ(Count("ads", "Rewarded.Show") + Count("videoAds", "Show"), 0);
}

TEST_F(RewardedAds, TheAdsSdkOutcomes) {
  struct Case {
    const char* what;
    std::function<void(ScriptedRewardedAd&)> happen;
    // Empty for an ad closed without its reward: the callback is then not run, not even with
    // false.
    std::vector<bool> results;
  };
  const Case cases[] = {
      {"reward earned, then closed",
       [](auto& ad) {
         ad.DeliverEarned();
         ad.DeliverClosed();
       },
       {true}},
      {"closed without the reward", [](auto& ad) { ad.DeliverClosed(); }, {}},
      {"fails to open", [](auto& ad) { ad.DeliverFailedToOpen(); }, {false}},
      {"reward earned, then fails to open",
       [](auto& ad) {
         // The reward answers true at once, so the failure that follows adds no false.
         ad.DeliverEarned();
         ad.DeliverFailedToOpen();
       },
       {true}},
  };
  for (const auto& c : cases) {
    results.clear();
    // The first pass answers the load from LoadAd, each later one the load asked for by the pass
    // before. That is why every outcome has to leave exactly one pending.
    auto ad = sdk.DeliverRewardedLoaded();
    ASSERT_TRUE(ad);
    Show();
    EXPECT_EQ(ad->showCount, 1);
    c.happen(*ad);
    EXPECT_EQ(results, c.results) << c.what;
    EXPECT_EQ(sdk.PendingRewardedLoads(), 1u) << c.what;  // the next ad is asked for
  }
}

TEST_F(RewardedAds, TheNetworkOutcomes) {
  network.DeliverLoaded(kPlacement);
  struct Case {
    const char* what;
    std::function<void()> happen;
    bool result;
    // Loads pending right after the outcome: 1 when the show completed for this placement or
    // failed, 0 when it was skipped, undetermined or reported for another placement.
    size_t loadsAfter;
  };
  const Case cases[] = {
      {"completed", [&] { network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Completed); }, true, 1},
      {"skipped", [&] { network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Skipped); }, false, 0},
      {"undetermined", [&] { network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Undetermined); },
       false, 0},
      {"completed for another placement",
       [&] { network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Completed, "iOS_Rewarded"); }, false,
       0},
      {"fails to show", [&] { network.DeliverShowFailed(kPlacement); }, false, 1},
  };
  for (const auto& c : cases) {
    results.clear();
    Show();
    // No ad of the ads SDK is loaded in this test, so the show falls to the network.
    ASSERT_EQ(network.PendingShows(kPlacement), 1u) << c.what;
    c.happen();
    EXPECT_EQ(results, std::vector<bool>{c.result}) << c.what;
    EXPECT_EQ(network.PendingLoads(kPlacement), c.loadsAfter) << c.what;
    // The placement counts as loaded until a load fails, whatever the show did.
    EXPECT_TRUE(rewarded.IsLoaded()) << c.what;
    while (network.PendingLoads(kPlacement)) network.DeliverLoaded(kPlacement);
  }
}

TEST_F(RewardedAds, WithBothLoadedTheAdsSdkIsUsedAndThePlacementStaysForLater) {
  network.DeliverLoaded(kPlacement);
  auto ad = sdk.DeliverRewardedLoaded();
  Show();
  EXPECT_EQ(ad->showCount, 1);
  EXPECT_EQ(Count("videoAds", "Show"), 0);
  // Earning the reward is enough for the answer; the ad has not been closed. The next Show
  // therefore finds the SDK's ad used and turns to the placement.
  ad->DeliverEarned();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(rewarded.IsLoaded());  // the placement
  Show();
  EXPECT_EQ(network.PendingShows(kPlacement), 1u);
}

TEST_F(RewardedAds, ASecondShowDropsTheFirstCallback) {
  network.DeliverLoaded(kPlacement);
  std::vector<std::string> heard;
  rewarded.ShowAd([&](bool earned) { heard.push_back(std::string("first ") + (earned ? "true" : "false")); });
  // Replaces the waiting callback without answering it. Both shows are pending at the network: the
  // first completion runs the second callback, and the other finds none left.
  rewarded.ShowAd(
      [&](bool earned) { heard.push_back(std::string("second ") + (earned ? "true" : "false")); });
  network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Completed);
  network.DeliverShowCompleted(kPlacement, VideoAdCompletion::Completed);
  EXPECT_EQ(heard, std::vector<std::string>{"second true"});
}

TEST_F(RewardedAds, AFailedLoadOfAnyPlacementClearsTheNetworkSide) {
  network.DeliverLoaded(kPlacement);
  ASSERT_TRUE(rewarded.IsLoaded());
  // The failure handler does not compare placement names, unlike the loaded handler, so a failure
  // reported for an interstitial also clears the rewarded placement.
  rewarded.OnPlacementFailedToLoad("Android_Interstitial", 3, "no fill");
  EXPECT_FALSE(rewarded.IsLoaded());
}

TEST_F(RewardedAds, AComponentGoneWithItsPanelHearsNoLateAnswer) {
  world.Destroy(&button);
  // A frame passes before the answers arrive, while both loads are still pending at their sources.
  // The deliveries succeed there, but the network records its listener as "gone" instead of
  // calling into the component.
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(network.DeliverLoaded(kPlacement));
  EXPECT_TRUE(sdk.DeliverRewardedLoaded());
  EXPECT_EQ(world.services.Calls("videoAds").back().args["listener"], "gone");
}

}  // namespace
}  // namespace vornix::test
