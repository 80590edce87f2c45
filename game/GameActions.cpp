// The operations the game buttons call. The spin cycle, bets, panels and game
// services fill them in; until then a press does nothing.
#include "game/Game.h"

namespace vornix {

void Game::StartSpin() {}
void Game::OnMaxBet() {}
void Game::OnBetOne() {}
void Game::OnLeaderBoard() {}
void Game::OnFreeCredits() {}
void Game::ShowSettings() {}
void Game::OnReelBroken(int, int, int) {}
void Game::OnReelStopped(int, int) {}
void Game::PlaySound(const std::shared_ptr<const AudioClip>&, float, float) {}

}  // namespace vornix
