#pragma once
// The game's connection to the ads SDK and its consent module: the consent flow, the
// SDK's initialisation and request configuration, one banner at the bottom whose
// height is reported once, one interstitial kept loaded, and the privacy options.
#include <functional>
#include <memory>
#include <optional>

#include "ads/AdSettings.h"
#include "platform/adsdk/AdsSdk.h"
#include "platform/engine/Component.h"

namespace vornix {

class GoogleMobileAdsScript : public Component {
 public:
  GoogleMobileAdsScript(AdsSdk& sdk, AdSettings settings);
  void OnCreate() override;  // the SDK's calls go into the world's service log

  // `callback` hears the first banner's height in physical pixels, once.
  void InitAds(std::function<void(float)> callback);

  // Consent flow.
  void OnConsentInfoUpdated(std::optional<FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, std::optional<FormError> error);
  void OnShowForm(std::optional<FormError> error);
  void ShowPrivacyOptionsForm();
  void OnLoadPrivacyOptionsForm(std::shared_ptr<ConsentForm> consentForm, std::optional<FormError> error);
  bool IsPrivacyOptionRequired() const;
  bool IsConsentFormAvailable() const;

  // Banner and interstitial.
  void RequestBanner();
  void RequestAndLoadInterstitialAd();
  bool IsInterstitialLoaded() const;
  void ShowInterstitial(std::function<void()> callback);
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const AdError& args);
  void HandleAdOpened();
  void HandleAdClosed();

  nlohmann::json Describe() const override;

  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitialAd;

 private:
  // Initialises the SDK; when it is done, a banner and an interstitial are requested.
  void InitializeSdk();
  void OnInterstitialOver();

  std::function<void(float)> _callback_init;
  std::function<void()> _callback_interstitial;
  std::shared_ptr<ConsentForm> _consentForm;

  AdsSdk& _sdk;
  AdSettings _settings;
};

}  // namespace vornix
