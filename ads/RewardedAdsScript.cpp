/*
 * Keeps up to two rewarded videos on offer and turns their events into one yes or no. LoadAd asks
 * both sources, ShowAd uses the first that is ready, and the outcome reaches the caller through
 * Answer. _rewardedAd holds the ad of the SDK, while _isLoaded stands for the network's placement.
 * LoadAd has to come first, since it sets the _adUnitId that the network's reports are compared
 * with.
 */
#include "ads/RewardedAdsScript.h"

#include "ads/Listener.h"
#include "platform/engine/World.h"
#include "services/Logger.h"

namespace vornix {

RewardedAdsScript::RewardedAdsScript(AdsSdk& sdk, VideoAdNetwork& network, std::string rewardedAdUnitId,
                                     bool isIos)
    : _sdk(sdk), _network(network), _rewardedAdUnitId(std::move(rewardedAdUnitId)), _isIos(isIos) {}

void RewardedAdsScript::OnCreate() {
  _sdk.RecordTo(&world().services);
  _network.RecordTo(&world().services);
}

bool RewardedAdsScript::IsLoaded() const {
  return _isLoaded || (_rewardedAd && _rewardedAd->CanShowAd());
}

RewardedAdsScript& RewardedAdsScript::LoadAd() {
  // Set before Load, because OnPlacementLoaded ignores a placement that differs from it.
  _adUnitId = _isIos ? _iOsAdUnitId : _androidAdUnitId;
  _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
  RequestAndLoadRewardedAd();
  return *this;
}

void RewardedAdsScript::RequestAndLoadRewardedAd() {
  _sdk.LoadRewardedAd(
      _rewardedAdUnitId, AdRequest{},
      [self = Weak<RewardedAdsScript>(this)](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        if (!self || !ad || error) return;  // silent; the held ad stays as it was
        self->_rewardedAd = ad;
        // Closing only fetches the next ad. The result comes from the reward event in ShowAd or
        // from the failure handler below.
        ad->onAdFullScreenContentClosed = [self] {
          if (self) self->RequestAndLoadRewardedAd();
        };
        ad->onAdFullScreenContentFailed = [self](const AdError&) {
          if (!self) return;
          self->Answer(false);
          self->RequestAndLoadRewardedAd();
        };
        ad->onAdPaid = [](const AdValue& value) {
          Logger::Log("Rewarded ad received a paid event. (currency: " + value.currencyCode +
                      ", value: " + std::to_string(value.value));
        };
      });
}

void RewardedAdsScript::ShowAd(std::function<void(bool)> callback) {
  // Dropped first, so a late event of an earlier show cannot reach its old callback, even when
  // nothing can be shown now.
  _callback = nullptr;
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    _callback = std::move(callback);
    _rewardedAd->Show([self = Weak<RewardedAdsScript>(this)](const Reward&) {
      if (self) self->Answer(true);
    });
  } else if (_isLoaded) {
    _callback = std::move(callback);
    _network.Show(_adUnitId, ListenerOf<VideoAdShowListener>(*this));
  } else if (callback) {
    callback(false);
  }
}

// Empties the member before calling, so a second event for the same show finds nothing to answer.
void RewardedAdsScript::Answer(bool earned) {
  if (auto callback = std::exchange(_callback, nullptr)) callback(earned);
}

void RewardedAdsScript::OnPlacementLoaded(const std::string& placement) {
  if (placement == _adUnitId) _isLoaded = true;
}

void RewardedAdsScript::OnPlacementFailedToLoad(const std::string&, int, const std::string&) {
  _isLoaded = false;
}

// Only this component's placement in the Completed state earns the reward; any other report
// answers false.
void RewardedAdsScript::OnShowCompleted(const std::string& placement, VideoAdCompletion state) {
  if (placement == _adUnitId && state == VideoAdCompletion::Completed) {
    Answer(true);
    _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
    return;
  }
  Answer(false);
}

void RewardedAdsScript::OnShowFailed(const std::string&, int, const std::string&) {
  Answer(false);
  _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
}

void RewardedAdsScript::OnShowStarted(const std::string&) {}

void RewardedAdsScript::OnShowClicked(const std::string&) {}

nlohmann::json RewardedAdsScript::Describe() const {
  return {
      {"_rewardedAd", bool(_rewardedAd)}, {"_adUnitId", _adUnitId}, {"_androidAdUnitId", _androidAdUnitId},
      {"_iOsAdUnitId", _iOsAdUnitId},     {"_isLoaded", _isLoaded}, {"_callback", bool(_callback)}};
}

}  // namespace vornix
