/*
 * Turns the "ads" section of a JSON document into settings. Parsing starts from the defaults, and
 * a field changes only when its value passes the check; a refused value adds a line to the
 * problems and reading goes on, so one bad entry does not cost the others.
 */
#include "platform/houseads/HouseAdSettings.h"

#include <algorithm>

#include "platform/culture/FloatText.h"

namespace vornix {
namespace {

// The upper bounds in seconds. A larger value is refused, not clamped: a loadDelay of 90 leaves
// the default of 1.
constexpr float kMaxLoadDelay = 60;
constexpr double kMaxInterstitialMinSeconds = 3600;

// 0.5 as "0.5" and 1 as "1", not "1.000000" (the bounds and delays are small
// numbers a float holds well enough for a message).
std::string Shortest(double value) {
  return ShortestFloatText(float(value));
}

// `out` must hold the default on entry, since a refused value leaves it there and the message
// quotes it. Both bounds are allowed, and a missing key is no problem.
void ReadNumber(const nlohmann::json& section, const char* key, double low, double high, double& out,
                const std::string& where, std::vector<std::string>& problems) {
  if (!section.contains(key)) return;
  const auto& value = section[key];
  if (value.is_number() && value.get<double>() >= low && value.get<double>() <= high) {
    out = value.get<double>();
    return;
  }
  problems.push_back(where + key + " must be a number from " + Shortest(low) + " to " + Shortest(high) +
                     "; keeping " + Shortest(out));
}

const nlohmann::json& Section(const nlohmann::json& parent, const char* key, const std::string& where,
                              std::vector<std::string>& problems) {
  // Static, because callers keep a reference to it after the return. Lookups in it find nothing,
  // so a missing section reads as all defaults.
  static const nlohmann::json empty = nlohmann::json::object();
  if (!parent.is_object() || !parent.contains(key)) return empty;
  if (parent[key].is_object()) return parent[key];
  problems.push_back(where + key + " must be an object; ignoring it");
  return empty;
}

}  // namespace

double HouseAdSettings::Fill(HouseAdFormat format) const {
  switch (format) {
    case HouseAdFormat::Banner:
      return bannerFill;
    case HouseAdFormat::Interstitial:
      return interstitialFill;
    case HouseAdFormat::Rewarded:
      return rewardedFill;
    case HouseAdFormat::Video:
      // Leaves the switch for the return below, which also gives a value outside the enum a
      // result.
      break;
  }
  return videoFill;
}

HouseAdSettings HouseAdSettings::None() {
  HouseAdSettings none;
  // With fill 0 the floor in HouseAdHost::Fills never grows, so no load gets an ad. The other
  // fields keep their defaults.
  none.bannerFill = none.interstitialFill = none.rewardedFill = none.videoFill = 0;
  return none;
}

HouseAdSettings ParseHouseAdSettings(const nlohmann::json& settings, std::vector<std::string>& problems) {
  HouseAdSettings out;
  const auto& ads = Section(settings, "ads", "", problems);

  const auto& fill = Section(ads, "fill", "ads.", problems);
  ReadNumber(fill, "banner", 0, 1, out.bannerFill, "ads.fill.", problems);
  ReadNumber(fill, "interstitial", 0, 1, out.interstitialFill, "ads.fill.", problems);
  ReadNumber(fill, "rewarded", 0, 1, out.rewardedFill, "ads.fill.", problems);
  ReadNumber(fill, "video", 0, 1, out.videoFill, "ads.fill.", problems);

  // ReadNumber writes a double and loadDelay is a float, so the value passes through a local that
  // starts at the default.
  double delay = out.loadDelay;
  ReadNumber(ads, "loadDelay", 0, kMaxLoadDelay, delay, "ads.", problems);
  out.loadDelay = float(delay);
  ReadNumber(ads, "interstitialMinSeconds", 0, kMaxInterstitialMinSeconds, out.interstitialMinSeconds, "ads.",
             problems);

  if (ads.contains("failures")) {
    const auto& failures = ads["failures"];
    if (!failures.is_array())
      problems.push_back("ads.failures must be a list of operation names; ignoring it");
    // A value of the wrong kind is swapped for an empty list; iterating an object or a single
    // value would report its contents as unknown operations too.
    for (const auto& name : failures.is_array() ? failures : nlohmann::json::array()) {
      // The kind is tested first because get<std::string>() throws on anything but a string.
      const bool known =
          name.is_string() && std::find(kHouseAdFailurePoints.begin(), kHouseAdFailurePoints.end(),
                                        name.get<std::string>()) != kHouseAdFailurePoints.end();
      if (known)
        out.failures.insert(name.get<std::string>());
      else
        problems.push_back("ads.failures: unknown operation " + name.dump().substr(0, 80));
    }
  }

  const auto& consent = Section(ads, "consent", "ads.", problems);
  if (consent.contains("region")) {
    const auto& region = consent["region"];
    // The match is exact: "eea", or a value that is not a string, goes to the problem branch and
    // the default stays.
    if (region == "EEA" || region == "other")
      out.isConsentRegion = region == "EEA";
    else
      problems.push_back("ads.consent.region must be \"EEA\" or \"other\", not " +
                         region.dump().substr(0, 80));
  }
  return out;
}

}  // namespace vornix
