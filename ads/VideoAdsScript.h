#pragma once
// The game's connection to the video-ad network: initialises it for the whole app at
// start-up and keeps one full-screen video placement loaded, which Game's
// ShowInterstitial shows when the ads SDK has no interstitial ready.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/videoads/VideoAdNetwork.h"

namespace vornix {

class VideoAdsScript : public Component,
                       public VideoAdInitializationListener,
                       public VideoAdLoadListener,
                       public VideoAdShowListener {
 public:
  VideoAdsScript(VideoAdNetwork& network, bool isIos);
  void OnCreate() override;  // the network's calls go into the world's service log

  bool IsLoaded() const;
  void InitializeAds(bool autoLoad);
  void LoadAd();
  void ShowAd(std::function<void()> callback);

  void OnInitializationComplete() override;
  void OnInitializationFailed(int error, const std::string& message) override;
  void OnPlacementLoaded(const std::string& placement) override;
  void OnPlacementFailedToLoad(const std::string& placement, int error, const std::string& message) override;
  void OnShowFailed(const std::string& placement, int error, const std::string& message) override;
  void OnShowStarted(const std::string& placement) override;
  void OnShowClicked(const std::string& placement) override;
  void OnShowCompleted(const std::string& placement, VideoAdCompletion state) override;

  nlohmann::json Describe() const override;

  // Configuration the scene may override (the game ids come from the settings).
  std::string _iOsGameId;
  std::string _androidGameId;
  bool _testMode = false;
  std::string _iOsAdUnitId = "iOS_Interstitial";
  std::string _androidAdUnitId = "Android_Interstitial";

 private:
  std::string _gameId;
  std::string _adUnitId;
  bool _isInitialized = false;
  bool _isLoaded = false;
  bool _isAutoLoad = false;
  std::function<void()> _callback;

  VideoAdNetwork& _network;
  bool _isIos;
};

}  // namespace vornix
