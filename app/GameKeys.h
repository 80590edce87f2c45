#pragma once
// The game's keys on a desktop keyboard and a game controller (app/KeyTable.h): Space
// and Enter spin, B and M bet, I opens the game info, S the statistics, F1 and "?" the
// keys overlay, Escape closes the topmost box or asks to quit, a controller's Start
// opens the free-credits panel. The window adds F11 and Alt+Return (fullscreen).
#include "app/KeyNames.h"
#include "app/KeyPress.h"

namespace vornix {

class Game;

// One binding for each of kGameKeyNames that the game itself answers.
KeyBindings GameKeys(Game& game);

}  // namespace vornix
