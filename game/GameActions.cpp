// Operations whose panels and services are still to come; until then a press does
// nothing (the free-credits button, the leaderboard).
#include "game/Game.h"

namespace vornix {

void Game::OnLeaderBoard() {}
void Game::OnFreeCredits() {}

}  // namespace vornix
