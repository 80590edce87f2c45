/*
 * Wraps the ads implementation so that calls and events reach the service log before they take
 * effect. Public methods record and then call the private Do… operation; the implementation
 * reports back through the Raise… methods, which record the event and run the game's handler.
 * Destroying a banner or ad silences its later events. The recorder is passed from AdsSdk to each
 * banner on creation and to each ad when its load completes, so RecordTo belongs before those
 * calls.
 */
#include "platform/adsdk/AdsSdk.h"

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

// Banner view.

void BannerView::LoadAd(const AdRequest& request) {
  // Recorded ahead of the check, so a load on a destroyed banner still shows in the log although
  // nothing is loaded.
  _recorder.Record("Banner.LoadAd", Describe());
  if (!_isDestroyed) DoLoadAd(request);
}

void BannerView::Destroy() {
  if (_isDestroyed) return;
  _recorder.Record("Banner.Destroy", Describe());
  // The flag is set before DoDestroy, so an event the implementation raises while tearing down is
  // dropped, and a nested Destroy returns at once.
  _isDestroyed = true;
  DoDestroy();
}

// Shared path of the banner events. The template is private and defined here, so implementations
// reach it through the Raise… methods below, which fix the event name and handler.
template <class Handler, class... Args>
void BannerView::Raise(const std::string& event, nlohmann::json args, const Handler& handler,
                       const Args&... values) {
  if (_isDestroyed) return;
  auto described = Describe();
  // Events without arguments pass {}, which arrives as a null json. update() throws on anything
  // but an object, so an empty one stands in.
  described.update(args.is_object() ? args : nlohmann::json::object());
  _recorder.Record("Banner." + event, std::move(described));
  Invoke(handler, values...);
}

void BannerView::RaiseLoaded() {
  Raise("Loaded", {{"heightInPixels", GetHeightInPixels()}}, onAdLoaded);
}
void BannerView::RaiseLoadFailed(const AdError& error) {
  Raise("LoadFailed", {{"error", ToJson(error)}}, onAdLoadFailed, error);
}
void BannerView::RaiseOpened() {
  Raise("Opened", {}, onAdFullScreenContentOpened);
}
void BannerView::RaiseClosed() {
  Raise("Closed", {}, onAdFullScreenContentClosed);
}

// Full-screen formats.

void FullScreenAd::Record(const std::string& event, nlohmann::json args) const {
  // A null json becomes an object before the two keys are set, so every entry names its ad. These
  // keys overwrite arguments of the same name.
  if (!args.is_object()) args = nlohmann::json::object();
  args["ad"] = _serial;
  args["adUnitId"] = _adUnitId;
  _recorder.Record(_format + "." + event, std::move(args));
}

void FullScreenAd::Destroy() {
  if (_isDestroyed) return;
  // Recorded while the ad still counts as live; as with the banner, the flag then goes up before
  // DoDestroy.
  Record("Destroy");
  _isDestroyed = true;
  DoDestroy();
}

template <class Handler, class... Args>
void FullScreenAd::Raise(const std::string& event, nlohmann::json args, const Handler& handler,
                         const Args&... values) {
  // A destroyed ad neither logs the event nor runs the handler. Record itself does not look at the
  // flag, which is why the test stands here.
  if (_isDestroyed) return;
  Record(event, std::move(args));
  Invoke(handler, values...);
}

void FullScreenAd::RaiseOpened() {
  Raise("Opened", {}, onAdFullScreenContentOpened);
}
void FullScreenAd::RaiseClosed() {
  Raise("Closed", {}, onAdFullScreenContentClosed);
}
void FullScreenAd::RaiseFailedToOpen(const AdError& error) {
  Raise("FailedToOpen", {{"error", ToJson(error)}}, onAdFullScreenContentFailed, error);
}
void FullScreenAd::RaiseImpression() {
  Raise("Impression", {}, onAdImpressionRecorded);
}
void FullScreenAd::RaiseClicked() {
  Raise("Clicked", {}, onAdClicked);
}
void FullScreenAd::RaisePaid(const AdValue& value) {
  Raise("Paid", {{"currency", value.currencyCode}, {"value", value.value}}, onAdPaid, value);
}

void InterstitialAd::Show() {
  Record("Show");
  DoShow();
}

void RewardedAd::Show(std::function<void(const Reward&)> onEarned) {
  Record("Show");
  // Stored before DoShow, so the handler is already in place if the implementation grants the
  // reward during that call. A later Show replaces it.
  _onEarned = std::move(onEarned);
  DoShow();
}

void RewardedAd::RaiseEarned(const Reward& reward) {
  if (IsDestroyed()) return;
  Record("Earned", {{"type", reward.type}, {"amount", reward.amount}});
  // The member is emptied before the handler runs, so a handler that calls Show again can store a
  // new one without losing it. A second reward in the same show is logged but reaches no handler.
  auto handler = std::exchange(_onEarned, nullptr);  // one reward per show
  if (handler) handler(reward);
}

// The SDK.

void AdsSdk::RecordTo(ServiceLog* log) {
  _recorder.RecordTo(log);
  Consent().RecordWith(_recorder);
}

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  _recorder.Record("Initialize");
  DoInitialize(
      [recorder = _recorder, onComplete = std::move(onComplete)](const InitializationStatus& status) {
        // Uses the recorder copied into the callback, not the member, so completion does not
        // depend on this object still existing.
        recorder.Record("InitializationComplete");
        if (onComplete) onComplete(status);
      });
}

void AdsSdk::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  // Events are always delivered on the main thread here; the call is kept for the log.
  _recorder.Record("SetRaiseAdEventsOnMainThread", {{"value", onMainThread}});
}

void AdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
  _recorder.Record("SetRequestConfiguration", {{"sameAppKey", ToString(configuration.sameAppKey)},
                                               {"testDeviceIds", configuration.testDeviceIds}});
  DoSetRequestConfiguration(configuration);
}

AdSize AdsSdk::FullWidthAnchoredAdaptiveBannerSize(AdOrientation orientation) {
  // The size is asked for first because the log entry carries the answer.
  AdSize size = DoFullWidthAnchoredAdaptiveBannerSize(orientation);
  _recorder.Record("FullWidthAnchoredAdaptiveBannerSize",
                   {{"orientation", orientation == AdOrientation::Portrait ? "portrait" : "landscape"},
                    {"width", size.width},
                    {"height", size.height}});
  return size;
}

std::shared_ptr<BannerView> AdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) {
  auto banner = DoCreateBannerView(adUnitId, size, position);
  // An implementation may return null; the call is logged all the same and the caller receives the
  // null.
  if (banner) banner->RecordWith(_recorder);
  _recorder.Record("CreateBannerView", {{"adUnitId", adUnitId},
                                        {"width", size.width},
                                        {"height", size.height},
                                        {"position", position == AdPosition::Bottom ? "bottom" : "top"}});
  return banner;
}

namespace {

// Logs the start of a load and returns a callback that logs its outcome before passing it on. It
// holds copies of all it needs, so it can run long after the load call has returned.
template <class Ad>
AdLoadCallback<Ad> RecordedLoad(const ServiceRecorder& recorder, const std::string& format,
                                const std::string& adUnitId, AdLoadCallback<Ad> onLoaded) {
  recorder.Record(format + ".Load", {{"adUnitId", adUnitId}});
  return [recorder, format, adUnitId, onLoaded = std::move(onLoaded)](std::shared_ptr<Ad> ad,
                                                                      std::optional<AdError> error) {
    // The ad gets its recorder before onLoaded runs, so a Show made inside that callback is
    // already logged.
    if (ad) ad->RecordWith(recorder);
    // Only an ad without an error counts as loaded. An ad with an error, or neither of the two, is
    // logged as LoadFailed, in the last case with a null error; the callback gets both values
    // unchanged.
    if (ad && !error)
      recorder.Record(format + ".Loaded", {{"adUnitId", adUnitId}, {"ad", ad->serial()}});
    else
      recorder.Record(format + ".LoadFailed",
                      {{"adUnitId", adUnitId}, {"error", error ? ToJson(*error) : nlohmann::json(nullptr)}});
    if (onLoaded) onLoaded(std::move(ad), std::move(error));
  };
}

}  // namespace

void AdsSdk::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                AdLoadCallback<InterstitialAd> onLoaded) {
  // RecordedLoad runs while the arguments are evaluated, so the Load entry precedes anything the
  // implementation logs, even if it answers at once.
  DoLoadInterstitialAd(adUnitId, request,
                       RecordedLoad(_recorder, "Interstitial", adUnitId, std::move(onLoaded)));
}

void AdsSdk::LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                            AdLoadCallback<RewardedAd> onLoaded) {
  DoLoadRewardedAd(adUnitId, request, RecordedLoad(_recorder, "Rewarded", adUnitId, std::move(onLoaded)));
}

}  // namespace vornix
