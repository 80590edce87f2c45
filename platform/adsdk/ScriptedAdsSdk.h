#pragma once
// Test double of the ads SDK and its consent module: it answers nothing by itself.
// Every call is written to the service log like any SDK's, and each answer waits
// until the test delivers it, so every outcome can be driven in any order.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/AdsSdk.h"

namespace vornix {

class ScriptedBannerView : public BannerView {
 public:
  ScriptedBannerView(std::string adUnitId, int serial, AdSize size)
      : BannerView(std::move(adUnitId), serial), size(size) {}
  float GetHeightInPixels() const override { return _height; }

  void DeliverLoaded(float heightInPixels) {
    _height = heightInPixels;
    RaiseLoaded();
  }
  void DeliverLoadFailed(int code = kAdErrorNoFill) { RaiseLoadFailed({code, "scripted failure"}); }
  void DeliverOpened() { RaiseOpened(); }
  void DeliverClosed() { RaiseClosed(); }

  AdSize size;
  int loadCount = 0;

 private:
  void DoLoadAd(const AdRequest&) override { ++loadCount; }
  void DoDestroy() override {}
  float _height = 0;
};

// A loaded interstitial or rewarded ad; the test says whether it can be shown (an ad
// is shown once, so a show answers no from then on) and delivers its events.
template <class Format>
class ScriptedFullScreenAd : public Format {
 public:
  using Format::Format;
  bool CanShowAd() const override { return canShow && !this->IsDestroyed(); }

  void DeliverOpened() { this->RaiseOpened(); }
  void DeliverClosed() { this->RaiseClosed(); }
  void DeliverFailedToOpen(int code = kAdErrorInternal) {
    this->RaiseFailedToOpen({code, "scripted failure"});
  }
  void DeliverImpression() { this->RaiseImpression(); }
  void DeliverClicked() { this->RaiseClicked(); }
  void DeliverPaid(const std::string& currency, std::int64_t value) { this->RaisePaid({currency, value}); }

  bool canShow = true;
  int showCount = 0;

 private:
  void DoShow() override {
    ++showCount;
    canShow = false;
  }
  void DoDestroy() override {}
};

using ScriptedInterstitialAd = ScriptedFullScreenAd<InterstitialAd>;

class ScriptedRewardedAd : public ScriptedFullScreenAd<RewardedAd> {
 public:
  using ScriptedFullScreenAd<RewardedAd>::ScriptedFullScreenAd;
  void DeliverEarned(Reward reward = {"coins", 1}) { RaiseEarned(reward); }
};

class ScriptedConsentForm : public ConsentForm {
 public:
  int showCount = 0;
  FormDismissed pendingDismissal;

 private:
  void DoShow(FormDismissed onDismissed) override {
    ++showCount;
    pendingDismissal = std::move(onDismissed);
  }
};

class ScriptedConsent : public ConsentInformation {
 public:
  bool IsConsentFormAvailable() const override { return formAvailable; }
  ConsentStatus GetConsentStatus() const override { return status; }
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override {
    return privacyOptions;
  }

  // Each answers the oldest waiting request; false when none waits.
  bool DeliverUpdate(std::optional<FormError> error = std::nullopt);
  // The loaded form, or null after an error (or when nothing waited).
  std::shared_ptr<ScriptedConsentForm> DeliverFormLoaded(std::optional<FormError> error = std::nullopt);
  // Dismisses the form last shown; without an error the answer makes consent obtained.
  bool DismissForm(std::optional<FormError> error = std::nullopt);
  bool DismissPrivacyOptionsForm(std::optional<FormError> error = std::nullopt);

  bool formAvailable = true;
  ConsentStatus status = ConsentStatus::Unknown;
  PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
  std::optional<ConsentRequestParameters> lastParameters;
  std::shared_ptr<ScriptedConsentForm> lastForm;

 private:
  using Loaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
  void DoUpdate(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> onUpdated) override;
  void DoLoadConsentForm(Loaded onLoaded) override { _formLoads.push_back(std::move(onLoaded)); }
  void DoShowPrivacyOptionsForm(FormDismissed onDismissed) override {
    _privacyOptions.push_back(std::move(onDismissed));
  }

  std::deque<std::function<void(std::optional<FormError>)>> _updates;
  std::deque<Loaded> _formLoads;
  std::deque<FormDismissed> _privacyOptions;
};

class ScriptedAdsSdk : public AdsSdk {
 public:
  ConsentInformation& Consent() override { return consent; }

  // Each answers the oldest waiting request; false or null when none waits.
  bool CompleteInitialization();
  std::shared_ptr<ScriptedInterstitialAd> DeliverInterstitialLoaded();
  bool DeliverInterstitialLoadFailed(int code = kAdErrorNoFill);
  std::shared_ptr<ScriptedRewardedAd> DeliverRewardedLoaded();
  bool DeliverRewardedLoadFailed(int code = kAdErrorNoFill);

  size_t PendingInitializations() const { return _initializations.size(); }
  size_t PendingInterstitialLoads() const { return _interstitialLoads.size(); }
  size_t PendingRewardedLoads() const { return _rewardedLoads.size(); }

  ScriptedConsent consent;
  AdSize bannerSize{360, 90};
  std::optional<RequestConfiguration> configuration;
  std::vector<std::shared_ptr<ScriptedBannerView>> banners;

 private:
  template <class Ad>
  struct Load {
    std::string adUnitId;
    AdLoadCallback<Ad> onLoaded;
  };

  void DoInitialize(std::function<void(const InitializationStatus&)> onComplete) override {
    _initializations.push_back(std::move(onComplete));
  }
  void DoSetRequestConfiguration(const RequestConfiguration& c) override { configuration = c; }
  AdSize DoFullWidthAnchoredAdaptiveBannerSize(AdOrientation) override { return bannerSize; }
  std::shared_ptr<BannerView> DoCreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition) override;
  void DoLoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                            AdLoadCallback<InterstitialAd> onLoaded) override {
    _interstitialLoads.push_back({adUnitId, std::move(onLoaded)});
  }
  void DoLoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                        AdLoadCallback<RewardedAd> onLoaded) override {
    _rewardedLoads.push_back({adUnitId, std::move(onLoaded)});
  }

  std::deque<std::function<void(const InitializationStatus&)>> _initializations;
  std::deque<Load<InterstitialAd>> _interstitialLoads;
  std::deque<Load<RewardedAd>> _rewardedLoads;
  int _serial = 0;
};

}  // namespace vornix
