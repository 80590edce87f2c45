// Operations whose services are still to come; until then a press does nothing
// (the leaderboard).
#include "game/Game.h"

namespace vornix {

void Game::OnLeaderBoard() {}

}  // namespace vornix
