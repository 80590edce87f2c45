#pragma once
// The game's keys on a desktop keyboard: Space and Enter spin, B and M bet, I opens the game
// info and S the statistics.
#include "app/KeyNames.h"
#include "app/KeyPress.h"

namespace vornix {

class Game;

// One binding for each of kGameKeyNames.
KeyBindings GameKeys(Game& game);

}  // namespace vornix
