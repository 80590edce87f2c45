#pragma once
// The player's statistics: spins, credits staked and won, the biggest win, and the
// observed return beside the exact one, for this session and for all time.
#include <string>

namespace vornix {

class Game;

class StatisticsScreen {
 public:
  // Opens the screen unless it is already open; without statistics nothing opens.
  static void Open(Game& game);

  // A return as a percentage with two decimals in the culture's grouping and decimal
  // sign: "90.65 %", "1,433.33 %".
  static std::string PercentText(double fraction, const Game& game);
};

}  // namespace vornix
