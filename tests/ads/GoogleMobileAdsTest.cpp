// The banner, interstitial and consent component against the scripted ads SDK.
#include "ads/GoogleMobileAdsScript.h"
#include "tests/ads/AdsFixture.h"

namespace vornix::test {
namespace {

using Names = std::vector<std::string>;

// Each test drives one component on a root of the fixture's world. The scripted SDK holds every
// request until the test delivers its answer, so the test decides the order of initialisation,
// consent, loads and ad events, and can check what was asked for between any two of them.
class GoogleMobileAds : public AdsTest {
 protected:
  // The initialiser uses world and sdk, which exist by then because base members are constructed
  // before those of the derived class.
  GoogleMobileAdsScript& ads = world.CreateRoot("Ads").AddComponent<GoogleMobileAdsScript>(sdk, Settings());
  std::vector<float> heights;

  void Init() {
    // Every report is appended rather than kept as a last value, so a test sees how often the
    // height was reported as well as what it was.
    ads.InitAds([this](float height) { heights.push_back(height); });
  }
  // Start-up up to a loaded interstitial.
  std::shared_ptr<ScriptedInterstitialAd> InitWithInterstitial() {
    Init();
    // The interstitial is asked for only once initialisation completes; delivering a load before
    // this would find none pending.
    sdk.CompleteInitialization();
    return sdk.DeliverInterstitialLoaded();
  }
  // Consent update and form load with the given status; the form, when one was loaded.
  std::shared_ptr<ScriptedConsentForm> ConsentUpTo(ConsentStatus status) {
    // The status is set before the answers go out, because it decides whether the component shows
    // the form it receives.
    sdk.consent.status = status;
    sdk.consent.DeliverUpdate();
    return sdk.consent.DeliverFormLoaded();
  }
};

TEST_F(GoogleMobileAds, InitAdsAsksForConsentConfiguresAndStartsTheSdkAtOnce) {
  Init();
  EXPECT_EQ(Calls("ads"), (Names{"Consent.Update", "SetRaiseAdEventsOnMainThread", "SetRequestConfiguration",
                                 "Initialize"}));
  ASSERT_TRUE(sdk.consent.lastParameters);
  EXPECT_FALSE(sdk.consent.lastParameters->tagForUnderAgeOfConsent);
  EXPECT_EQ(sdk.consent.lastParameters->debugSettings.debugGeography, DebugGeography::Eea);
  EXPECT_EQ(sdk.consent.lastParameters->debugSettings.testDeviceHashedIds, Settings().consentTestDevices);
  ASSERT_TRUE(sdk.configuration);
  EXPECT_EQ(sdk.configuration->sameAppKey, SameAppKey::Disabled);
  EXPECT_EQ(sdk.configuration->testDeviceIds, Settings().testDevices);
  // Index 1 in the call list above is SetRaiseAdEventsOnMainThread.
  EXPECT_EQ(world.services.Calls("ads")[1].args["value"], true);

  // Until here only consent, configuration and initialisation were asked for. The banner and the
  // first interstitial wait for this answer.
  sdk.CompleteInitialization();
  ASSERT_EQ(sdk.banners.size(), 1u);
  EXPECT_EQ(sdk.banners[0]->loadCount, 1);
  EXPECT_EQ(sdk.PendingInterstitialLoads(), 1u);
  EXPECT_EQ(Calls("ads"),
            (Names{"Consent.Update", "SetRaiseAdEventsOnMainThread", "SetRequestConfiguration", "Initialize",
                   "InitializationComplete", "FullWidthAnchoredAdaptiveBannerSize", "CreateBannerView",
                   "Banner.LoadAd", "Interstitial.Load"}));
  // Counting from zero in the list above, 6 is CreateBannerView and 8 is Interstitial.Load.
  EXPECT_EQ(world.services.Calls("ads")[6].args["adUnitId"], Settings().bannerAdUnitId);
  EXPECT_EQ(world.services.Calls("ads")[6].args["position"], "bottom");
  EXPECT_EQ(world.services.Calls("ads")[8].args["adUnitId"], Settings().interstitialAdUnitId);
}

TEST_F(GoogleMobileAds, TheBannerHeightIsReportedOnceAlsoAfterTheConsentFormReinitialises) {
  Init();
  sdk.CompleteInitialization();
  sdk.banners[0]->DeliverLoaded(150);
  sdk.banners[0]->DeliverLoaded(151);  // a refresh of the same banner
  EXPECT_EQ(heights, std::vector<float>{150});

  auto form = ConsentUpTo(ConsentStatus::Required);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->showCount, 1);
  ASSERT_TRUE(sdk.consent.DismissForm());
  // Dismissing the required form without an error queued this one. It replaces the banner: the
  // first is destroyed, and the 200 of the second is not reported because 150 already was.
  ASSERT_TRUE(sdk.CompleteInitialization());  // the second initialisation
  ASSERT_EQ(sdk.banners.size(), 2u);
  EXPECT_TRUE(sdk.banners[0]->IsDestroyed());
  sdk.banners[1]->DeliverLoaded(200);
  EXPECT_EQ(heights, std::vector<float>{150});
  // One load from each initialisation, neither answered yet.
  EXPECT_EQ(sdk.PendingInterstitialLoads(), 2u);
}

TEST_F(GoogleMobileAds, OnlyARequiredConsentShowsTheFormAndWithoutAFormNothingIsLoaded) {
  for (ConsentStatus status : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Obtained,
                               ConsentStatus::Required}) {
    // Every status gets a component of its own on the shared SDK, and a form is delivered each
    // time, so the status alone accounts for showCount. The fixture's own component stays
    // unstarted until the case without a form below.
    GoogleMobileAdsScript& other =
        world.CreateRoot("More").AddComponent<GoogleMobileAdsScript>(sdk, Settings());
    other.InitAds(nullptr);
    auto form = ConsentUpTo(status);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->showCount, status == ConsentStatus::Required ? 1 : 0) << ToString(status);
  }
  sdk.consent.formAvailable = false;
  ads.InitAds(nullptr);
  sdk.consent.DeliverUpdate();
  EXPECT_FALSE(sdk.consent.DeliverFormLoaded());
}

TEST_F(GoogleMobileAds, ConsentErrorsGoToTheErrorLogAndStopTheFlowWhileAdsStillRun) {
  // Code and message differ so that the log tells which was written: a failed update logs the
  // message, a failed load or show logs the code.
  const FormError error{7, "no network"};
  struct Case {
    const char* step;
    std::string logged;
  };
  const Case cases[] = {{"update", "no network"}, {"load", "7"}, {"show", "7"}};
  for (const auto& c : cases) {
    // A new world and SDK for each case keep requests left by one step out of the next. The local
    // sdk and ads hide the fixture's members.
    World fresh;
    ScriptedAdsSdk sdk;
    auto& ads = fresh.CreateRoot("Ads").AddComponent<GoogleMobileAdsScript>(sdk, Settings());
    sdk.consent.status = ConsentStatus::Required;
    ::testing::internal::CaptureStderr();
    ads.InitAds(nullptr);
    const std::string step = c.step;
    // Only the step under test fails; those before it succeed. With "update" or "load" no form
    // comes back and the dismissal is skipped, while "show" gets its form and fails on dismissal.
    sdk.consent.DeliverUpdate(step == "update" ? std::optional(error) : std::nullopt);
    auto form = sdk.consent.DeliverFormLoaded(step == "load" ? std::optional(error) : std::nullopt);
    if (form) sdk.consent.DismissForm(step == "show" ? std::optional(error) : std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("vornix: " + c.logged + "\n"), std::string::npos) << c.step << ": " << log;
    EXPECT_EQ(bool(form), step == "show") << c.step;
    // Only the start-up initialisation: the flow stopped before initialising again.
    EXPECT_TRUE(sdk.CompleteInitialization()) << c.step;
    // The call above used up the start-up request, so false here means that no second one was
    // queued.
    EXPECT_FALSE(sdk.CompleteInitialization()) << c.step;
  }
}

TEST_F(GoogleMobileAds, ThePrivacyOptionsReinitialiseOnlyWhenDismissedWithoutAnError) {
  Init();
  sdk.CompleteInitialization();
  // The failing pass comes first, so the initialisation found in the second pass can only come
  // from the clean dismissal.
  for (bool withError : {true, false}) {
    ::testing::internal::CaptureStderr();
    ads.ShowPrivacyOptionsForm();
    ASSERT_TRUE(sdk.consent.DeliverFormLoaded());
    ASSERT_TRUE(
        sdk.consent.DismissPrivacyOptionsForm(withError ? std::optional(FormError{9, "x"}) : std::nullopt));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // dismissal errors are silent
    // The call both tells whether an initialisation was pending and completes it, leaving none
    // behind for the next pass.
    EXPECT_EQ(sdk.CompleteInitialization(), !withError);
  }
  ::testing::internal::CaptureStderr();
  ads.ShowPrivacyOptionsForm();
  // Unlike a dismissal error, a load error is logged, by its code. No form was shown, so there is
  // none to dismiss afterwards.
  sdk.consent.DeliverFormLoaded(FormError{5, "gone"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vornix: 5\n");
  EXPECT_FALSE(sdk.consent.DismissPrivacyOptionsForm());
}

TEST_F(GoogleMobileAds, ConsentQuestionsAreTheModulesAnswers) {
  // InitAds is not called here: both questions can be asked before start-up, and a changed
  // requirement shows in the next answer.
  sdk.consent.formAvailable = false;
  sdk.consent.privacyOptions = PrivacyOptionsRequirementStatus::Required;
  EXPECT_FALSE(ads.IsConsentFormAvailable());
  EXPECT_TRUE(ads.IsPrivacyOptionRequired());
  sdk.consent.privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
  EXPECT_FALSE(ads.IsPrivacyOptionRequired());
}

TEST_F(GoogleMobileAds, ShowInterstitialWithNothingToShowCallsBackBeforeReturningAndLoadsAgain) {
  Init();
  sdk.CompleteInitialization();
  // Takes away the only pending load, so the show below has neither an ad nor a request to wait
  // for.
  sdk.DeliverInterstitialLoadFailed();
  int called = 0;
  ads.ShowInterstitial([&] { ++called; });
  // No answer is delivered between the call and this check, so the callback ran inside
  // ShowInterstitial. A caller that continues from the callback must be ready for that.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(sdk.PendingInterstitialLoads(), 1u);

  auto ad = sdk.DeliverInterstitialLoaded();
  ad->canShow = false;  // loaded, but the SDK says it cannot be shown
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  ads.ShowInterstitial([&] { ++called; });
  EXPECT_EQ(called, 2);
  EXPECT_EQ(ad->showCount, 0);
  // An ad that cannot be shown is discarded instead of kept for a later try, and a new load takes
  // its place.
  EXPECT_TRUE(ad->IsDestroyed());
  EXPECT_EQ(sdk.PendingInterstitialLoads(), 1u);
}

TEST_F(GoogleMobileAds, CloseAndFailedToOpenEachCallBackExactlyOnceAndLoadANewInterstitial) {
  // Both passes use the same component, so the second initialises it again.
  for (bool closes : {true, false}) {
    auto ad = InitWithInterstitial();
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    int called = 0;
    ads.ShowInterstitial([&] { ++called; });
    EXPECT_EQ(ad->showCount, 1);
    EXPECT_EQ(called, 0);
    closes ? ad->DeliverClosed() : ad->DeliverFailedToOpen();
    EXPECT_EQ(called, 1) << closes;
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_EQ(sdk.PendingInterstitialLoads(), 1u);
    // Empties the queue for the next pass. Otherwise its start-up would make two loads pending,
    // one would be delivered, and the load after the show would bring the count to 2 instead of 1.
    sdk.DeliverInterstitialLoadFailed();
    // The test still holds the old ad and can make it report again. Its callback was used up by
    // the first ending, so the count stays at 1.
    ad->DeliverFailedToOpen();  // a late report of the old ad
    EXPECT_EQ(called, 1) << closes;
  }
}

TEST_F(GoogleMobileAds, APaidEventChangesNothingAndTheOtherEventsAreHeardQuietly) {
  auto ad = InitWithInterstitial();
  int called = 0;
  ads.ShowInterstitial([&] { ++called; });
  ad->DeliverOpened();
  ad->DeliverImpression();
  ad->DeliverClicked();
  ad->DeliverPaid("EUR", 1234);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(ad->IsDestroyed());
  // The only load was answered during start-up, so zero shows that none of these events asked for
  // another; that waits for the ad to end.
  EXPECT_EQ(sdk.PendingInterstitialLoads(), 0u);
  // Only a loaded banner reports a height; failing, opening and closing do not.
  sdk.banners[0]->DeliverLoadFailed();
  sdk.banners[0]->DeliverOpened();
  sdk.banners[0]->DeliverClosed();
  EXPECT_TRUE(heights.empty());
}

}  // namespace
}  // namespace vornix::test
