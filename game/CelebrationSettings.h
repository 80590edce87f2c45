#pragma once
// The win tiers of the celebration (`celebration` in settings.json): how many times
// its stake a round must win to be a big, huge or mega win.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vornix {

enum class WinTier { None, Big, Huge, Mega };

struct CelebrationSettings {
  static constexpr double kMinMultiple = 1;
  static constexpr double kMaxMultiple = 100000;

  double bigWin = 15;  // multiples of the round's stake, increasing
  double hugeWin = 50;
  double megaWin = 150;

  // The tier a round's win reaches at its stake; None below the big win.
  WinTier TierOf(long long win, long long stake) const;
};

// The tier's title, "BIG WIN", "HUGE WIN" or "MEGA WIN"; empty for None.
const char* TierTitle(WinTier tier);

// Each value from `settings`, checked like the comfort settings: one that is missing
// keeps its value in `fallback`; one of the wrong kind or out of range does too, with a
// line naming it added to `problems`. Three values that do not increase all keep theirs.
CelebrationSettings ReadCelebrationSettings(const nlohmann::json& settings, CelebrationSettings fallback,
                                            std::vector<std::string>& problems);

}  // namespace vornix
