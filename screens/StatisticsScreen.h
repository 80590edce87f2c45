#pragma once
// The player's statistics: spins, credits staked and won, the biggest win, and the
// observed return beside the exact one, for this session and for all time.
namespace vornix {

class Game;

class StatisticsScreen {
 public:
  // Opens the screen unless it is already open; without statistics nothing opens.
  static void Open(Game& game);
};

}  // namespace vornix
