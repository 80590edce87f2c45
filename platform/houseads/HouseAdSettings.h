#pragma once
// How the local house-ad network behaves: fill per format, load delay, failures to
// inject and the consent region, read from the "ads" section of the settings.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace vornix {

enum class HouseAdFormat { Banner, Interstitial, Rewarded, Video };

struct HouseAdSettings {
  // Share of loads that get an ad, 0..1, per format.
  double bannerFill = 1, interstitialFill = 1, rewardedFill = 1, videoFill = 1;
  float loadDelay = 1;  // seconds of game time from a load request to its answer
  // Least game time from one full-screen interstitial to the next, over both faces of
  // the network; 0: no cap.
  double interstitialMinSeconds = 0;
  // Operations that always fail (see kHouseAdFailurePoints).
  std::set<std::string> failures;
  bool isConsentRegion = false;  // "EEA": consent is required until answered

  double Fill(HouseAdFormat format) const;
  bool Fails(const std::string& point) const { return failures.count(point) > 0; }

  // No ad of any format and no consent form: `--ads none`.
  static HouseAdSettings None();
};

// The operations a failure can be injected into.
inline const std::vector<std::string> kHouseAdFailurePoints = {
    "consentUpdate", "consentFormLoad",  "consentFormShow",  "privacyOptionsForm",
    "bannerLoad",    "interstitialLoad", "interstitialShow", "rewardedLoad",
    "rewardedShow",  "videoInitialize",  "videoLoad",        "videoShow"};

// Reads settings["ads"]; every value that is missing keeps its default, and every
// value of the wrong kind or range keeps it too and adds a line to `problems`.
HouseAdSettings ParseHouseAdSettings(const nlohmann::json& settings, std::vector<std::string>& problems);

}  // namespace vornix
