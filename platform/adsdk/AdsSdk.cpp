#include "platform/adsdk/AdsSdk.h"

#include "platform/engine/World.h"

namespace vornix {
namespace {

nlohmann::json ToJson(const AdError& error) {
  return {{"code", error.code}, {"message", error.message}};
}

const char* ToString(SameAppKey key) {
  switch (key) {
    case SameAppKey::Enabled:
      return "enabled";
    case SameAppKey::Disabled:
      return "disabled";
    case SameAppKey::Unset:
      break;
  }
  return "unset";
}

// Handlers are copied before they run, so a handler may replace or clear itself.
template <class Handler, class... Args>
void Invoke(const Handler& handler, const Args&... args) {
  if (auto copy = handler) copy(args...);
}

}  // namespace

void RecordAdsCall(const std::string& call, nlohmann::json args) {
  if (World* world = World::Current()) world->services.Record("ads", call, std::move(args));
}

// Banner view.

void BannerView::LoadAd(const AdRequest& request) {
  RecordAdsCall("Banner.LoadAd", Describe());
  if (!_isDestroyed) DoLoadAd(request);
}

void BannerView::Destroy() {
  if (_isDestroyed) return;
  RecordAdsCall("Banner.Destroy", Describe());
  _isDestroyed = true;
  DoDestroy();
}

void BannerView::RaiseLoaded() {
  if (_isDestroyed) return;
  auto args = Describe();
  args["heightInPixels"] = GetHeightInPixels();
  RecordAdsCall("Banner.Loaded", std::move(args));
  Invoke(onAdLoaded);
}

void BannerView::RaiseLoadFailed(const AdError& error) {
  if (_isDestroyed) return;
  auto args = Describe();
  args["error"] = ToJson(error);
  RecordAdsCall("Banner.LoadFailed", std::move(args));
  Invoke(onAdLoadFailed, error);
}

void BannerView::RaiseOpened() {
  if (_isDestroyed) return;
  RecordAdsCall("Banner.Opened", Describe());
  Invoke(onAdFullScreenContentOpened);
}

void BannerView::RaiseClosed() {
  if (_isDestroyed) return;
  RecordAdsCall("Banner.Closed", Describe());
  Invoke(onAdFullScreenContentClosed);
}

// Full-screen formats.

void FullScreenAd::Record(const std::string& event, nlohmann::json args) const {
  args["ad"] = _serial;
  args["adUnitId"] = _adUnitId;
  RecordAdsCall(_format + "." + event, std::move(args));
}

void FullScreenAd::Destroy() {
  if (_isDestroyed) return;
  Record("Destroy");
  _isDestroyed = true;
  DoDestroy();
}

void FullScreenAd::RaiseOpened() {
  if (_isDestroyed) return;
  Record("Opened");
  Invoke(onAdFullScreenContentOpened);
}

void FullScreenAd::RaiseClosed() {
  if (_isDestroyed) return;
  Record("Closed");
  Invoke(onAdFullScreenContentClosed);
}

void FullScreenAd::RaiseFailedToOpen(const AdError& error) {
  if (_isDestroyed) return;
  Record("FailedToOpen", {{"error", ToJson(error)}});
  Invoke(onAdFullScreenContentFailed, error);
}

void FullScreenAd::RaiseImpression() {
  if (_isDestroyed) return;
  Record("Impression");
  Invoke(onAdImpressionRecorded);
}

void FullScreenAd::RaiseClicked() {
  if (_isDestroyed) return;
  Record("Clicked");
  Invoke(onAdClicked);
}

void FullScreenAd::RaisePaid(const AdValue& value) {
  if (_isDestroyed) return;
  Record("Paid", {{"currency", value.currencyCode}, {"value", value.value}});
  Invoke(onAdPaid, value);
}

void InterstitialAd::Show() {
  Record("Show");
  DoShow();
}

void RewardedAd::Show(std::function<void(const Reward&)> onEarned) {
  Record("Show");
  _onEarned = std::move(onEarned);
  DoShow();
}

void RewardedAd::RaiseEarned(const Reward& reward) {
  if (IsDestroyed()) return;
  Record("Earned", {{"type", reward.type}, {"amount", reward.amount}});
  auto handler = std::exchange(_onEarned, nullptr);  // one reward per show
  if (handler) handler(reward);
}

// The SDK.

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  RecordAdsCall("Initialize");
  DoInitialize([onComplete = std::move(onComplete)](const InitializationStatus& status) {
    RecordAdsCall("InitializationComplete");
    if (onComplete) onComplete(status);
  });
}

void AdsSdk::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  // Events are always delivered on the main thread here; the call is kept for the log.
  RecordAdsCall("SetRaiseAdEventsOnMainThread", {{"value", onMainThread}});
}

void AdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
  RecordAdsCall("SetRequestConfiguration", {{"sameAppKey", ToString(configuration.sameAppKey)},
                                            {"testDeviceIds", configuration.testDeviceIds}});
  DoSetRequestConfiguration(configuration);
}

AdSize AdsSdk::FullWidthAnchoredAdaptiveBannerSize(AdOrientation orientation) {
  AdSize size = DoFullWidthAnchoredAdaptiveBannerSize(orientation);
  RecordAdsCall("FullWidthAnchoredAdaptiveBannerSize",
                {{"orientation", orientation == AdOrientation::Portrait ? "portrait" : "landscape"},
                 {"width", size.width},
                 {"height", size.height}});
  return size;
}

std::shared_ptr<BannerView> AdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) {
  auto banner = DoCreateBannerView(adUnitId, size, position);
  RecordAdsCall("CreateBannerView", {{"adUnitId", adUnitId},
                                     {"width", size.width},
                                     {"height", size.height},
                                     {"position", position == AdPosition::Bottom ? "bottom" : "top"}});
  return banner;
}

namespace {

template <class Ad>
AdLoadCallback<Ad> RecordedLoad(const std::string& format, const std::string& adUnitId,
                                AdLoadCallback<Ad> onLoaded) {
  RecordAdsCall(format + ".Load", {{"adUnitId", adUnitId}});
  return [format, adUnitId, onLoaded = std::move(onLoaded)](std::shared_ptr<Ad> ad,
                                                            std::optional<AdError> error) {
    if (ad && !error)
      RecordAdsCall(format + ".Loaded", {{"adUnitId", adUnitId}, {"ad", ad->serial()}});
    else
      RecordAdsCall(format + ".LoadFailed",
                    {{"adUnitId", adUnitId}, {"error", error ? ToJson(*error) : nlohmann::json(nullptr)}});
    if (onLoaded) onLoaded(std::move(ad), std::move(error));
  };
}

}  // namespace

void AdsSdk::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                AdLoadCallback<InterstitialAd> onLoaded) {
  DoLoadInterstitialAd(adUnitId, request, RecordedLoad("Interstitial", adUnitId, std::move(onLoaded)));
}

void AdsSdk::LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                            AdLoadCallback<RewardedAd> onLoaded) {
  DoLoadRewardedAd(adUnitId, request, RecordedLoad("Rewarded", adUnitId, std::move(onLoaded)));
}

}  // namespace vornix
