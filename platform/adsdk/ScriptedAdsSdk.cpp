/*
 * Keeps requests to the scripted ads SDK in first-in, first-out queues until a test delivers their
 * answers. The delivering methods take the oldest waiting callback and run it before they return,
 * so its effects are visible right after the call. A consent form's dismissal is the exception: it
 * waits in the form itself and is reached through lastForm. Banners and full-screen ads draw their
 * serials from one shared counter.
 */
#include "platform/adsdk/ScriptedAdsSdk.h"

namespace vornix {
namespace {

// The entry leaves the queue before its callback runs, so a callback that makes a new request adds
// it behind those still waiting.
template <class T>
std::optional<T> TakeOldest(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

// An empty queue returns before the counter moves: with serial at 2, the next ad delivered gets 3
// however many calls found nothing waiting.
template <class Scripted, class Ad>
std::shared_ptr<Scripted> DeliverAd(std::deque<Ad>& loads, int& serial) {
  auto load = TakeOldest(loads);
  if (!load) return nullptr;
  auto ad = std::make_shared<Scripted>(load->adUnitId, ++serial);
  if (load->onLoaded) load->onLoaded(ad, std::nullopt);
  return ad;
}

template <class Ad>
bool DeliverFailure(std::deque<Ad>& loads, int code) {
  auto load = TakeOldest(loads);
  if (!load) return false;
  if (load->onLoaded) load->onLoaded(nullptr, AdError{code, "scripted failure"});
  return true;
}

}  // namespace

void ScriptedConsent::DoUpdate(const ConsentRequestParameters& parameters,
                               std::function<void(std::optional<FormError>)> onUpdated) {
  lastParameters = parameters;
  _updates.push_back(std::move(onUpdated));
}

bool ScriptedConsent::DeliverUpdate(std::optional<FormError> error) {
  auto onUpdated = TakeOldest(_updates);
  if (!onUpdated) return false;
  // The outer optional says whether a request waited; the function inside may itself be empty. A
  // request made without a callback still counts as answered.
  if (*onUpdated) (*onUpdated)(std::move(error));
  return true;
}

std::shared_ptr<ScriptedConsentForm> ScriptedConsent::DeliverFormLoaded(std::optional<FormError> error) {
  auto onLoaded = TakeOldest(_formLoads);
  if (!onLoaded) return nullptr;
  std::shared_ptr<ScriptedConsentForm> form;
  // lastForm is set before the callback runs, so a form shown from inside it can be dismissed. An
  // error leaves the previous lastForm in place.
  if (!error) form = lastForm = std::make_shared<ScriptedConsentForm>();
  if (*onLoaded) (*onLoaded)(form, std::move(error));
  return form;
}

bool ScriptedConsent::DismissForm(std::optional<FormError> error) {
  if (!lastForm || !lastForm->pendingDismissal) return false;
  // The status changes first, so the callback already reads Obtained.
  if (!error) status = ConsentStatus::Obtained;
  // Emptied before the call: a repeated dismissal returns false, and a form shown again from the
  // callback keeps its new pending dismissal.
  auto onDismissed = std::exchange(lastForm->pendingDismissal, nullptr);
  onDismissed(std::move(error));
  return true;
}

bool ScriptedConsent::DismissPrivacyOptionsForm(std::optional<FormError> error) {
  auto onDismissed = TakeOldest(_privacyOptions);
  if (!onDismissed) return false;
  if (*onDismissed) (*onDismissed)(std::move(error));
  return true;
}

bool ScriptedAdsSdk::CompleteInitialization() {
  auto onComplete = TakeOldest(_initializations);
  if (!onComplete) return false;
  if (*onComplete) (*onComplete)(InitializationStatus{});
  return true;
}

std::shared_ptr<BannerView> ScriptedAdsSdk::DoCreateBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition) {
  auto banner = std::make_shared<ScriptedBannerView>(adUnitId, ++_serial, size);
  // The list shares ownership, so a test can still reach a banner its requester has let go.
  banners.push_back(banner);
  return banner;
}

std::shared_ptr<ScriptedInterstitialAd> ScriptedAdsSdk::DeliverInterstitialLoaded() {
  return DeliverAd<ScriptedInterstitialAd>(_interstitialLoads, _serial);
}

bool ScriptedAdsSdk::DeliverInterstitialLoadFailed(int code) {
  return DeliverFailure(_interstitialLoads, code);
}

std::shared_ptr<ScriptedRewardedAd> ScriptedAdsSdk::DeliverRewardedLoaded() {
  return DeliverAd<ScriptedRewardedAd>(_rewardedLoads, _serial);
}

bool ScriptedAdsSdk::DeliverRewardedLoadFailed(int code) {
  return DeliverFailure(_rewardedLoads, code);
}

}  // namespace vornix
