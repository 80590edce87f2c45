/*
 * Ranks a round's win by how many times its stake it paid, and reads the limits for that ranking
 * from the settings. Reading starts from the fallback and replaces one limit at a time, then
 * checks the three together, because the ranking needs them in increasing order. Bad input never
 * stops the reading: it leaves a line in the caller's problem list, which is added to and not
 * cleared.
 */
#include "game/CelebrationSettings.h"

#include "platform/text/Utf8.h"

namespace vornix {

WinTier CelebrationSettings::TierOf(long long win, long long stake) const {
  if (stake <= 0 || win <= 0) return WinTier::None;
  // Compared as win >= multiple × stake without dividing, so 15× exactly counts.
  const double w = double(win), s = double(stake);
  // Highest tier first, since a mega win passes the lower tests too. With the default limits and a
  // stake of 20, a win of 300 meets 15 × 20 and is Big, while 299 is None.
  if (w >= megaWin * s) return WinTier::Mega;
  if (w >= hugeWin * s) return WinTier::Huge;
  if (w >= bigWin * s) return WinTier::Big;
  return WinTier::None;
}

const char* TierTitle(WinTier tier) {
  switch (tier) {
    case WinTier::Big:
      return "BIG WIN";
    case WinTier::Huge:
      return "HUGE WIN";
    case WinTier::Mega:
      return "MEGA WIN";
    case WinTier::None:
      break;
  }
  return "";
}

namespace {

std::string Plain(const nlohmann::json& value) {
  return Printable(value.dump(), 40);
}

void ReadMultiple(const nlohmann::json& section, const char* key, double& out,
                  std::vector<std::string>& problems) {
  auto value = section.find(key);
  if (value == section.end()) return;
  // The kind is tested first because get<double> throws on a string or an object.
  if (value->is_number() && value->get<double>() >= CelebrationSettings::kMinMultiple &&
      value->get<double>() <= CelebrationSettings::kMaxMultiple) {
    out = value->get<double>();
    return;
  }
  problems.push_back(std::string("celebration.") + key +
                     " must be a number of times the stake from 1 to 100000, not " + Plain(*value) +
                     "; the shipped value is used");
}

}  // namespace

CelebrationSettings ReadCelebrationSettings(const nlohmann::json& settings, CelebrationSettings fallback,
                                            std::vector<std::string>& problems) {
  // Indexing a const object by a key it lacks is undefined, so contains has to come before the
  // lookup below.
  if (!settings.is_object() || !settings.contains("celebration")) return fallback;
  const nlohmann::json& section = settings["celebration"];
  if (!section.is_object()) {
    problems.emplace_back("celebration must be an object; the shipped values are used");
    return fallback;
  }
  CelebrationSettings out = fallback;
  ReadMultiple(section, "bigWin", out.bigWin, problems);
  ReadMultiple(section, "hugeWin", out.hugeWin, problems);
  ReadMultiple(section, "megaWin", out.megaWin, problems);
  // Checked after merging, as one valid override can break the order: bigWin 60 alone against a
  // hugeWin of 50 drops all three overrides.
  if (out.bigWin < out.hugeWin && out.hugeWin < out.megaWin) return out;
  problems.push_back("celebration.bigWin, celebration.hugeWin and celebration.megaWin must increase, not " +
                     Plain(out.bigWin) + ", " + Plain(out.hugeWin) + ", " + Plain(out.megaWin) +
                     "; the shipped values are used");
  return fallback;
}

}  // namespace vornix
