/*
 * Runs two chains of SDK callbacks side by side. InitAds asks for consent information, which may
 * lead through a loaded form to a shown one, and also initialises the SDK, which then requests the
 * banner and the first interstitial. A consent or privacy form that ends without an error leads
 * back to InitializeSdk, so both ads are requested anew. Callbacks that touch the component hold a
 * weak handle and do nothing once it is gone. Callbacks kept in members are moved out before they
 * run, so none is heard twice.
 */
#include "ads/GoogleMobileAdsScript.h"

#include "platform/engine/World.h"
#include "services/Logger.h"

namespace vornix {

GoogleMobileAdsScript::GoogleMobileAdsScript(AdsSdk& sdk, AdSettings settings)
    : _sdk(sdk), _settings(std::move(settings)) {}

void GoogleMobileAdsScript::OnCreate() {
  _sdk.RecordTo(&world().services);
}

void GoogleMobileAdsScript::InitAds(std::function<void(float)> callback) {
  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.debugGeography = DebugGeography::Eea;
  request.debugSettings.testDeviceHashedIds = _settings.consentTestDevices;
  _sdk.Consent().Update(request, [self = Weak<GoogleMobileAdsScript>(this)](std::optional<FormError> error) {
    if (self) self->OnConsentInfoUpdated(std::move(error));
  });

  // The ad handlers change members without a lock, so their events are asked for on the main
  // thread. This and the request configuration are set before InitializeSdk, so that they are in
  // place for the first ad requests.
  _sdk.SetRaiseAdEventsOnMainThread(true);
  RequestConfiguration configuration;
  configuration.sameAppKey = SameAppKey::Disabled;
  configuration.testDeviceIds = _settings.testDevices;
  _sdk.SetRequestConfiguration(configuration);

  // Has to be stored before InitializeSdk, because the banner that follows takes it in
  // HandleAdLoaded. A second InitAds replaces a callback that has not been heard yet.
  _callback_init = std::move(callback);
  // The SDK starts at once; the consent flow runs beside it.
  InitializeSdk();
}

// May run more than once: from InitAds and again after either form. That works because both
// requests below first let go of the ad they hold. The status passed in is not looked at.
void GoogleMobileAdsScript::InitializeSdk() {
  _sdk.Initialize([self = Weak<GoogleMobileAdsScript>(this)](const InitializationStatus&) {
    if (!self) return;
    self->RequestBanner();
    self->RequestAndLoadInterstitialAd();
  });
}

void GoogleMobileAdsScript::OnConsentInfoUpdated(std::optional<FormError> error) {
  // An error ends only the consent chain; the initialisation started by InitAds goes on without
  // it.
  if (error) return LogError(error->message);
  if (_sdk.Consent().IsConsentFormAvailable()) LoadConsentForm();
}

void GoogleMobileAdsScript::LoadConsentForm() {
  _sdk.Consent().LoadConsentForm([self = Weak<GoogleMobileAdsScript>(this)](std::shared_ptr<ConsentForm> form,
                                                                            std::optional<FormError> error) {
    if (self) self->OnLoadConsentForm(std::move(form), std::move(error));
  });
}

void GoogleMobileAdsScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                              std::optional<FormError> error) {
  if (error) return LogError(std::to_string(error->errorCode));
  // The member keeps the form alive after this call returns, while it is on screen. It is kept
  // even when the status means it is not shown.
  _consentForm = std::move(consentForm);
  if (_sdk.Consent().GetConsentStatus() != ConsentStatus::Required || !_consentForm) return;
  _consentForm->Show([self = Weak<GoogleMobileAdsScript>(this)](std::optional<FormError> error) {
    if (self) self->OnShowForm(std::move(error));
  });
}

void GoogleMobileAdsScript::OnShowForm(std::optional<FormError> error) {
  if (error) return LogError(std::to_string(error->errorCode));
  InitializeSdk();
}

void GoogleMobileAdsScript::ShowPrivacyOptionsForm() {
  _sdk.Consent().LoadConsentForm([self = Weak<GoogleMobileAdsScript>(this)](std::shared_ptr<ConsentForm> form,
                                                                            std::optional<FormError> error) {
    if (self) self->OnLoadPrivacyOptionsForm(std::move(form), std::move(error));
  });
}

// The loaded form itself is not used. The load only has to succeed before the privacy options are
// shown.
void GoogleMobileAdsScript::OnLoadPrivacyOptionsForm(std::shared_ptr<ConsentForm>,
                                                     std::optional<FormError> error) {
  if (error) return LogError(std::to_string(error->errorCode));
  _sdk.Consent().ShowPrivacyOptionsForm(
      [self = Weak<GoogleMobileAdsScript>(this)](std::optional<FormError> error) {
        // A privacy-options form dismissed with an error is ignored.
        if (self && !error) self->InitializeSdk();
      });
}

bool GoogleMobileAdsScript::IsPrivacyOptionRequired() const {
  return _sdk.Consent().GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required;
}

bool GoogleMobileAdsScript::IsConsentFormAvailable() const {
  return _sdk.Consent().IsConsentFormAvailable();
}

void GoogleMobileAdsScript::RequestBanner() {
  const AdSize size = _sdk.FullWidthAnchoredAdaptiveBannerSize(AdOrientation::Portrait);
  // A re-initialisation makes a new banner; the earlier one is released so that two
  // never stack at the bottom.
  if (bannerView) bannerView->Destroy();
  bannerView = _sdk.CreateBannerView(_settings.bannerAdUnitId, size, AdPosition::Bottom);
  // Without a view there is nothing to load, and _callback_init stays waiting for a later banner.
  if (!bannerView) return;
  // The handlers are set before LoadAd, so that no event of the load can come too early for them.
  const Weak<GoogleMobileAdsScript> self(this);
  bannerView->onAdLoaded = [self] {
    if (self) self->HandleAdLoaded();
  };
  bannerView->onAdLoadFailed = [self](const AdError& error) {
    if (self) self->HandleAdFailedToLoad(error);
  };
  bannerView->onAdFullScreenContentOpened = [self] {
    if (self) self->HandleAdOpened();
  };
  bannerView->onAdFullScreenContentClosed = [self] {
    if (self) self->HandleAdClosed();
  };
  bannerView->LoadAd(AdRequest{});
}

void GoogleMobileAdsScript::HandleAdLoaded() {
  // The exchange empties the member first, so later loads, such as a banner made after a consent
  // form, find no callback and report no height.
  if (auto callback = std::exchange(_callback_init, nullptr); callback && bannerView)
    callback(bannerView->GetHeightInPixels());
}

// A failed load leaves _callback_init in place, so a later banner that does load can still report
// its height.
void GoogleMobileAdsScript::HandleAdFailedToLoad(const AdError&) {}

void GoogleMobileAdsScript::HandleAdOpened() {}

void GoogleMobileAdsScript::HandleAdClosed() {}

void GoogleMobileAdsScript::RequestAndLoadInterstitialAd() {
  // The held ad goes before the new one is asked for, so IsInterstitialLoaded answers false until
  // the load has succeeded.
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  _sdk.LoadInterstitialAd(_settings.interstitialAdUnitId, AdRequest{},
                          [self = Weak<GoogleMobileAdsScript>(this)](std::shared_ptr<InterstitialAd> ad,
                                                                     std::optional<AdError> error) {
                            if (!self || !ad || error) return;  // silent: the next close or show asks again
                            self->interstitialAd = ad;
                            // The handlers capture the weak handle and not the ad, so the ad does
                            // not keep itself alive through them.
                            ad->onAdFullScreenContentClosed = [self] {
                              if (self) self->OnInterstitialOver();
                            };
                            ad->onAdFullScreenContentFailed = [self](const AdError&) {
                              if (self) self->OnInterstitialOver();
                            };
                            ad->onAdPaid = [](const AdValue& value) {
                              Logger::Log("Interstitial ad received a paid event. (currency: " +
                                          value.currencyCode + ", value: " + std::to_string(value.value));
                            };
                          });
}

// Both a closed ad and one that failed to show end here, so the caller is answered in either case.
// The member is emptied before the call, so a callback stored meanwhile is not lost.
void GoogleMobileAdsScript::OnInterstitialOver() {
  if (auto callback = std::exchange(_callback_interstitial, nullptr)) callback();
  RequestAndLoadInterstitialAd();
}

bool GoogleMobileAdsScript::IsInterstitialLoaded() const {
  return interstitialAd && interstitialAd->CanShowAd();
}

// The callback is heard after the ad closes or fails, or at once when none is ready; a new load
// follows both ways. An empty callback is allowed.
void GoogleMobileAdsScript::ShowInterstitial(std::function<void()> callback) {
  if (IsInterstitialLoaded()) {
    // Stored before Show, because the ad's closing and failure events look for it in the member.
    _callback_interstitial = std::move(callback);
    interstitialAd->Show();
    return;
  }
  if (callback) callback();
  RequestAndLoadInterstitialAd();
}

nlohmann::json GoogleMobileAdsScript::Describe() const {
  return {{"bannerView", bool(bannerView)},
          {"interstitialAd", bool(interstitialAd)},
          {"_callback_init", bool(_callback_init)},
          {"_callback_interstitial", bool(_callback_interstitial)},
          {"_consentForm", bool(_consentForm)}};
}

}  // namespace vornix
