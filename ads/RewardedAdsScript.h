#pragma once
// A rewarded video for one opening of the free-credits panel. The panel attaches it to
// its video button's node, calls LoadAd() at once, asks IsLoaded() when the button is
// pressed and then ShowAd(callback); the callback hears true when the reward was
// earned. Two sources, the ads SDK's rewarded ad first, the video-ad network's
// rewarded placement second; neither is initialised here (InitAds and InitializeAds
// did that at start-up). The component dies with the button.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdSettings.h"
#include "platform/adsdk/AdsSdk.h"
#include "platform/engine/Component.h"
#include "platform/videoads/VideoAdNetwork.h"

namespace vornix {

class RewardedAdsScript : public Component, public VideoAdLoadListener, public VideoAdShowListener {
 public:
  // `rewardedAdUnitId` is the ads SDK's unit; `isIos` picks the network placement.
  RewardedAdsScript(AdsSdk& sdk, VideoAdNetwork& network, std::string rewardedAdUnitId, bool isIos);
  void OnCreate() override;  // both sources' calls go into the world's service log

  bool IsLoaded() const;
  RewardedAdsScript& LoadAd();
  void RequestAndLoadRewardedAd();
  // At most one result per show; a second ShowAd drops the first one's callback.
  void ShowAd(std::function<void(bool)> callback);

  void OnPlacementLoaded(const std::string& placement) override;
  void OnPlacementFailedToLoad(const std::string& placement, int error, const std::string& message) override;
  void OnShowFailed(const std::string& placement, int error, const std::string& message) override;
  void OnShowStarted(const std::string& placement) override;
  void OnShowClicked(const std::string& placement) override;
  void OnShowCompleted(const std::string& placement, VideoAdCompletion state) override;

  nlohmann::json Describe() const override;

 private:
  void Answer(bool earned);

  std::shared_ptr<RewardedAd> _rewardedAd;
  std::string _adUnitId;
  std::string _androidAdUnitId = "Android_Rewarded";
  std::string _iOsAdUnitId = "iOS_Rewarded";
  bool _isLoaded = false;
  std::function<void(bool)> _callback;

  AdsSdk& _sdk;
  VideoAdNetwork& _network;
  std::string _rewardedAdUnitId;
  bool _isIos;
};

}  // namespace vornix
