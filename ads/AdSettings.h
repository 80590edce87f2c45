#pragma once
// The ad account settings of the "ads" section: ad unit ids, test devices and the
// video-ad network's game ids and test mode. Values that are missing or not text read
// as empty, so the SDK refuses them like any malformed id.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vornix {

struct AdSettings {
  std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
  std::vector<std::string> consentTestDevices;  // hashed ids for the consent module
  std::vector<std::string> testDevices;         // device ids for the ads SDK
  std::string androidGameId, iOsGameId;         // the video-ad network's, 7 digits each
  bool testMode = false;
};

AdSettings ParseAdSettings(const nlohmann::json& settings);

}  // namespace vornix
