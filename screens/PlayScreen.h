#pragma once
// The play screen, built once at start-up: header, six machines in the panel box, the
// stat box with bet, winnings and credits, the button box, and the pay table. The
// controller keeps references to what it drives later.
#include "platform/engine/Math.h"

namespace vornix {

class Game;
class Node;

class PlayScreen {
 public:
  explicit PlayScreen(Game& game) : _game(game) {}

  void Build();
  // The pay-table toggle: opens or hides the pay table between spins.
  void TogglePayTable();

 private:
  void BuildMachines(Node& box);
  void BuildStatBox(Node& stat);
  void BuildButtonBox(Node& buttons);

  Game& _game;
};

}  // namespace vornix
