#pragma once
// The video-ad network of the house-ad network: every placement is a 15 s video of
// one of the maker's games on the host's full-screen layer. Closing it before the end
// reports a skip, after the end a completed show. A placement is loaded once per show.
#include <set>
#include <string>

#include "platform/houseads/HouseAdHost.h"
#include "platform/videoads/VideoAdNetwork.h"

namespace vornix {

class HouseVideoAdNetwork : public VideoAdNetwork {
 public:
  explicit HouseVideoAdNetwork(HouseAdHost& host) : _host(host) {}

  bool IsInitialized() const override { return _isInitialized; }

  static bool IsGameId(const std::string& id);
  static bool IsPlacementName(const std::string& name);
  // A placement whose name ends in "Interstitial" stands in for the ads SDK's
  // interstitial and shares its cap.
  static bool IsInterstitialPlacement(const std::string& placement);

 private:
  void DoInitialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<VideoAdInitializationListener> listener) override;
  void DoLoad(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) override;
  void DoShow(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) override;

  HouseAdHost& _host;
  bool _isInitialized = false;
  std::set<std::string> _loaded;
};

}  // namespace vornix
