// The controller's full-screen ad entry point and the rewarded videos of its panels;
// the ads themselves live in ads/.
#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsScript.h"
#include "ads/RewardedAdsScript.h"
#include "ads/VideoAdsScript.h"
#include "game/Game.h"

namespace vornix {

void Game::ShowInterstitial(std::function<void()> callback) {
  if (_adMob && _adMob->IsInterstitialLoaded())
    _adMob->ShowInterstitial(std::move(callback));
  else if (_videoAds && _videoAds->IsLoaded())
    _videoAds->ShowAd(std::move(callback));
  else if (callback)
    callback();
}

RewardedAdsScript& Game::AttachRewardedAds(Node& videoButton) const {
  return videoButton.AddComponent<RewardedAdsScript>(*_services.adsSdk, *_services.videoAdNetwork,
                                                     ParseAdSettings(_services.settings).rewardedAdUnitId,
                                                     _services.isIos);
}

}  // namespace vornix
