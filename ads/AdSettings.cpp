/*
 * Reads the ad settings out of parsed JSON whatever its shape: Member answers a shared null for
 * what is missing, and Id and Ids turn unusable values into empty ones, so ParseAdSettings can
 * chain lookups without checks.
 */
#include "ads/AdSettings.h"

namespace vornix {
namespace {

// Ids are short; anything longer is no id of ours.
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxDevices = 32;

const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
  // Static, because callers keep the returned reference after the call.
  static const nlohmann::json none;
  return object.is_object() && object.contains(key) ? object[key] : none;
}

std::string Id(const nlohmann::json& value) {
  // The size counts bytes: 128 pass, 129 read as empty.
  if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxIdLength) return "";
  return value.get<std::string>();
}

std::vector<std::string> Ids(const nlohmann::json& value) {
  std::vector<std::string> ids;
  if (!value.is_array()) return ids;
  for (const auto& entry : value) {
    // Counts the ids kept, so skipped entries use up no place.
    if (ids.size() == kMaxDevices) break;
    if (auto id = Id(entry); !id.empty()) ids.push_back(std::move(id));
  }
  return ids;
}

}  // namespace

AdSettings ParseAdSettings(const nlohmann::json& settings) {
  const auto& ads = Member(settings, "ads");
  const auto& video = Member(ads, "videoAds");
  AdSettings out;
  out.bannerAdUnitId = Id(Member(ads, "bannerAdUnitId"));
  out.interstitialAdUnitId = Id(Member(ads, "interstitialAdUnitId"));
  out.rewardedAdUnitId = Id(Member(ads, "rewardedAdUnitId"));
  out.consentTestDevices = Ids(Member(ads, "consentTestDevices"));
  out.testDevices = Ids(Member(ads, "testDevices"));
  out.androidGameId = Id(Member(video, "androidGameId"));
  out.iOsGameId = Id(Member(video, "iOsGameId"));
  // Only a JSON boolean counts; the text "true" or the number 1 reads as false.
  out.testMode = Member(video, "testMode").is_boolean() && Member(video, "testMode").get<bool>();
  return out;
}

}  // namespace vornix
