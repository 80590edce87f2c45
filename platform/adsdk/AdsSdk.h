#pragma once
// The mobile ads SDK as the game uses it: initialisation, request configuration,
// banner, interstitial and rewarded formats, and the consent module (Consent.h).
// Every event is delivered on the main thread. Ads are shared handles: the SDK keeps
// one while it is on screen, the game keeps the one it holds; Destroy() releases it.
//
// The public calls are the same for every implementation: each call and each event
// is written to the world's service log under "ads" (read-only questions are not),
// and the implementation fills in the private Do… operations and raises events
// through the protected Raise… ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/Consent.h"

namespace vornix {

struct AdError {
  int code = 0;
  std::string message;
};

// Error codes the SDK reports.
enum AdErrorCode : int {
  kAdErrorInternal = 0,
  kAdErrorInvalidRequest = 1,  // a malformed ad unit id
  kAdErrorNoFill = 3,
  kAdErrorAlreadyShown = 4,  // an ad is shown once
  kAdErrorNotReady = 5,      // another full-screen ad is on screen
};

// Keywords and extras; the game always sends an empty request.
struct AdRequest {
  std::vector<std::string> keywords;
};

// Whether the SDK may share an app key across apps: unset leaves its default.
enum class SameAppKey { Unset, Enabled, Disabled };

struct RequestConfiguration {
  SameAppKey sameAppKey = SameAppKey::Unset;
  std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {};  // the game ignores what it says

// Banner size in density-independent pixels.
struct AdSize {
  int width = 0, height = 0;
};

enum class AdOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom };

struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;  // micros of the currency
};

struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  BannerView(std::string adUnitId, int serial) : _adUnitId(std::move(adUnitId)), _serial(serial) {}
  virtual ~BannerView() = default;
  // Where its calls and events go: the SDK's own log.
  void RecordWith(const ServiceRecorder& recorder) { _recorder = recorder; }

  void LoadAd(const AdRequest& request);
  // Height on screen in physical pixels (valid once loaded).
  virtual float GetHeightInPixels() const = 0;
  void Destroy();
  bool IsDestroyed() const { return _isDestroyed; }

  std::function<void()> onAdLoaded;
  std::function<void(const AdError&)> onAdLoadFailed;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;

 protected:
  void RaiseLoaded();
  void RaiseLoadFailed(const AdError& error);
  void RaiseOpened();
  void RaiseClosed();
  nlohmann::json Describe() const { return {{"banner", _serial}, {"adUnitId", _adUnitId}}; }

 private:
  template <class Handler, class... Args>
  void Raise(const std::string& event, nlohmann::json args, const Handler& handler, const Args&... values);
  virtual void DoLoadAd(const AdRequest& request) = 0;
  virtual void DoDestroy() = 0;

  std::string _adUnitId;
  int _serial;
  bool _isDestroyed = false;
  ServiceRecorder _recorder{"ads"};
};

// Events common to the full-screen formats.
class FullScreenAd {
 public:
  // `format` names the ad in the service log: "Interstitial" or "Rewarded".
  FullScreenAd(std::string format, std::string adUnitId, int serial)
      : _format(std::move(format)), _adUnitId(std::move(adUnitId)), _serial(serial) {}
  virtual ~FullScreenAd() = default;
  void RecordWith(const ServiceRecorder& recorder) { _recorder = recorder; }

  // False once shown or destroyed.
  virtual bool CanShowAd() const = 0;
  void Destroy();
  bool IsDestroyed() const { return _isDestroyed; }
  int serial() const { return _serial; }

  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void(const AdValue&)> onAdPaid;

 protected:
  void RaiseOpened();
  void RaiseClosed();
  void RaiseFailedToOpen(const AdError& error);
  void RaiseImpression();
  void RaiseClicked();
  void RaisePaid(const AdValue& value);
  void Record(const std::string& event, nlohmann::json args = nlohmann::json::object()) const;

 private:
  template <class Handler, class... Args>
  void Raise(const std::string& event, nlohmann::json args, const Handler& handler, const Args&... values);
  virtual void DoDestroy() = 0;

  std::string _format, _adUnitId;
  int _serial;
  bool _isDestroyed = false;
  ServiceRecorder _recorder{"ads"};
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::string adUnitId, int serial)
      : FullScreenAd("Interstitial", std::move(adUnitId), serial) {}
  void Show();

 private:
  virtual void DoShow() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(std::string adUnitId, int serial) : FullScreenAd("Rewarded", std::move(adUnitId), serial) {}
  // `onEarned` runs when the player has watched enough to earn the reward.
  void Show(std::function<void(const Reward&)> onEarned);

 protected:
  void RaiseEarned(const Reward& reward);

 private:
  virtual void DoShow() = 0;
  std::function<void(const Reward&)> _onEarned;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // Its calls, and those of what it hands out, go into `log` (the world's); none: nowhere.
  void RecordTo(ServiceLog* log);

  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  void SetRaiseAdEventsOnMainThread(bool onMainThread);
  void SetRequestConfiguration(const RequestConfiguration& configuration);

  // An anchored adaptive banner as wide as the whole screen.
  AdSize FullWidthAnchoredAdaptiveBannerSize(AdOrientation orientation);
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> onLoaded);
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> onLoaded);

  virtual ConsentInformation& Consent() = 0;

 private:
  virtual void DoInitialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual void DoSetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual AdSize DoFullWidthAnchoredAdaptiveBannerSize(AdOrientation orientation) = 0;
  virtual std::shared_ptr<BannerView> DoCreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
  virtual void DoLoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    AdLoadCallback<InterstitialAd> onLoaded) = 0;
  virtual void DoLoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                AdLoadCallback<RewardedAd> onLoaded) = 0;

  ServiceRecorder _recorder{"ads"};
};

}  // namespace vornix
