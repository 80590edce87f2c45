#pragma once
// The game info: what the game pays back at each bet, how often each line comes, what a
// lucky streak does and how identical machines multiply, all from the exact odds of
// the game's own rules.
#include <string>

namespace vornix {

class Game;

class InfoScreen {
 public:
  // Opens the screen unless it is already open.
  static void Open(Game& game);

  // "1 in N" for a probability p > 0: N grouped and whole from 100 on, else with one
  // decimal; "never" for p = 0.
  static std::string OddsText(long double p, const Game& game);
  // A figure as a percentage with four decimals, the way the math report prints it.
  static std::string PercentText(long double fraction, const Game& game);
};

}  // namespace vornix
