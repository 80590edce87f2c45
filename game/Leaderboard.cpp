// Sign-in to the game services, the leaderboard and achievements buttons, and the
// reports of a spin's result while a player is signed in.
#include <algorithm>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/gameservices/GameServicesClient.h"
#include "services/GPGSIds.h"

namespace vornix {
namespace {

// The total of every win: the larger of its 64-bit and 32-bit readings.
long long ScoreValue(const SecurityPlayerPrefs& prefs) {
  return std::max<long long>(prefs.Get(saved::WinAll), prefs.Get32(saved::WinAll));
}

void Ignore(bool) {}

}  // namespace

bool Game::IsSignedIn() const {
  return _services.gameServices && _services.gameServices->IsAuthenticated();
}

void Game::ReportTotalWins() {
  _services.gameServices->ReportScore(ScoreValue(prefs()), GPGSIds::leaderboard_total_wins, Ignore);
}

void Game::SignInSilently() {
  GameServicesClient* client = _services.gameServices;
  if (!client) return;
  client->Authenticate(SignInMode::NoPrompt, [self = Weak<Game>(this)](SignInStatus status) {
    if (status != SignInStatus::Success || !self) return;
    self->ReportTotalWins();
    self->prefs().Set(saved::Authenticated, true);
  });
}

void Game::OnLeaderBoard() {
  PlaySound(buttonSound, 1, 0);
  SignInThenShow(&Game::ShowLeaderboard);
}

void Game::OnAchievement() {
  PlaySound(buttonSound, 1, 0);
  SignInThenShow(&Game::ShowAchievements);
}

void Game::ShowLeaderboard() {
  _services.gameServices->ShowLeaderboardUI(GPGSIds::leaderboard_total_wins);
}

void Game::ShowAchievements() {
  _services.gameServices->ShowAchievementsUI();
}

// Signed in, the screen opens at once; otherwise the player is asked, and only a
// successful sign-in reports the total and then opens it.
void Game::SignInThenShow(void (Game::*show)()) {
  GameServicesClient* client = _services.gameServices;
  if (!client) return;
  if (client->IsAuthenticated()) {
    (this->*show)();
    return;
  }
  client->Authenticate(SignInMode::CanPromptAlways, [self = Weak<Game>(this), show](SignInStatus status) {
    if (status != SignInStatus::Success || !self) return;
    self->ReportTotalWins();
    (self.Get()->*show)();
  });
}

void Game::ReportWins(long long total) {
  GameServicesClient* client = _services.gameServices;
  if (_win > 0) {
    client->ReportScore(total + _win, GPGSIds::leaderboard_total_wins, Ignore);
    for (int m = 0; m < MACHINE; ++m)
      for (int t : _winType[m])
        if (t >= 1 && t <= int(achievementID.size()))
          client->ReportProgress(achievementID[t - 1], 100.0, Ignore);
  }
  for (const auto& group : _identicals) {
    const int size = int(group.size());
    if (size >= 2) client->ReportProgress(achievementXID[std::min(size, 6) - 2], 100.0, Ignore);
  }
}

}  // namespace vornix
