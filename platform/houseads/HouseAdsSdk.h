#pragma once
// The ads SDK of the house-ad network: banners of the maker's other games at the
// bottom of the screen, a still interstitial and a rewarded video, each on the host's
// layers, with the consent module (HouseConsent). Loads answer after the settings'
// delay, filled as the settings say.
#include <memory>
#include <vector>

#include "platform/adsdk/AdsSdk.h"
#include "platform/houseads/HouseAdHost.h"
#include "platform/houseads/HouseConsent.h"

namespace vornix {

class HouseAdsSdk : public AdsSdk {
 public:
  explicit HouseAdsSdk(HouseAdHost& host);
  ~HouseAdsSdk() override;

  ConsentInformation& Consent() override { return _consent; }
  // The consent answer's table, for the game's preferences store to take in.
  std::shared_ptr<StoreTable> ConsentTable() const { return _consent.Table(); }

  // A full ad unit id: "ca-app-pub-" 16 digits "/" 10 digits.
  static bool IsAdUnitId(const std::string& id);

 private:
  void DoInitialize(std::function<void(const InitializationStatus&)> onComplete) override;
  void DoSetRequestConfiguration(const RequestConfiguration&) override {}
  AdSize DoFullWidthAnchoredAdaptiveBannerSize(AdOrientation orientation) override;
  std::shared_ptr<BannerView> DoCreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
  void DoLoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            AdLoadCallback<InterstitialAd> onLoaded) override;
  void DoLoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        AdLoadCallback<RewardedAd> onLoaded) override;

  HouseAdHost& _host;
  HouseConsent _consent;
  int _serial = 0;
};

}  // namespace vornix
