#pragma once
// The spin history (key H, or the statistics screen's "History" button): the player's
// last spins, newest first, a page at a time, each with its local time, bet, stake,
// return, net and the six machines' paylines.

namespace vornix {

class Game;

class HistoryScreen {
 public:
  static constexpr int kRowsPerPage = 8;

  // Opens the screen unless it is already open.
  static void Open(Game& game);
};

}  // namespace vornix
