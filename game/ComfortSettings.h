#pragma once
// The player's comfort settings (`comfort` in settings.json): a reminder after a
// stretch of play, reduced motion, the session's net on screen, and celebrating only
// wins that are more than the stake.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vornix {

struct ComfortSettings {
  static constexpr int kMaxRealityCheckMinutes = 24 * 60;

  int realityCheckMinutes = 0;  // 0: never; otherwise the reminder's period of play
  bool reducedMotion = false;
  bool showSessionNet = false;        // a line under the stat box: session time and net
  bool celebrateNetWinsOnly = false;  // a spin returning no more than its stake plays no win
};

// Each value from `settings`, checked; one that is missing keeps its value in
// `fallback`, and one of the wrong kind or out of range does too, with a line naming it
// added to `problems`.
ComfortSettings ReadComfortSettings(const nlohmann::json& settings, ComfortSettings fallback,
                                    std::vector<std::string>& problems);

}  // namespace vornix
