#pragma once
// What a screen reader is told about a game it cannot read off the canvas: the result
// of each spin, a panel or box that opens, and, when asked, how long each free-credit
// bonus still waits. The web page reads the sentences out through its live region.
#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace vornix {

class Game;
class World;

class Announcer {
 public:
  // Sentences for what happened since the last call, "" when nothing did (and on the
  // first call, which only takes note of the game as it is).
  std::string Watch(Game& game, World& world);
  // "Won 258. Credits 1,220." or "No win. Credits 982.", in the game's culture.
  static std::string SpinResult(const Game& game);
  // "Hourly bonus ready. Daily bonus in 23 hours, 59 minutes. Video bonus in 1 minute."
  static std::string Countdowns(const Game& game, TimePoint now);

 private:
  bool _started = false;
  int _spins = 0;
  std::vector<std::string> _open;  // what the boxes open at the last call said
};

}  // namespace vornix
