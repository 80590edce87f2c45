#pragma once
// The ids of the game-services account: one leaderboard and ten achievements. They
// are settings (section "gameServices" of settings.json), read once at start-up.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace vornix {

class GPGSIds {
 public:
  static inline std::string achievement_quintuplets;
  static inline std::string leaderboard_total_wins;
  static inline std::string achievement_triple_2bar;
  static inline std::string achievement_triplets;
  static inline std::string achievement_triple_7;
  static inline std::string achievement_sextuplets;
  static inline std::string achievement_triple_1bar;
  static inline std::string achievement_quadruplets;
  static inline std::string achievement_super_triple;
  static inline std::string achievement_twins;
  static inline std::string achievement_triple_3bar;

  // Reads every id from the "gameServices" section; a missing or non-text entry
  // leaves its id empty.
  static void Load(const nlohmann::json& settings);
  // Each id under its constant's name, in declaration order.
  static std::vector<std::pair<std::string, std::string>> All();
};

}  // namespace vornix
