// The controller's screen operations: each forwards to the screens the scene handed
// over, where the play screen, the dialogs and the panels are built.
#include "game/Game.h"
#include "game/Screens.h"

namespace vornix {

// Like the other forwards here, does nothing while no screens have been handed over.
void Game::InitGameView() {
  if (_screens) _screens->InitGameView();
}

void Game::OnPayTable() {
  if (_screens) _screens->OnPayTable();
}

// Without screens the callback is dropped uncalled, so a caller that waits for the answer, as
// RealityCheck does, gets none. The callback is taken by value and moved on, which spares a second
// copy of its captures.
void Game::ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                       const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                       const std::string& icon) {
  if (_screens) _screens->ShowConfirm(title, body, ok, cancel, std::move(callback), autoDestroy, icon);
}

void Game::ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                     std::function<void()> callback, bool autoDestroy, const std::string& icon) {
  if (_screens) _screens->ShowAlert(title, body, ok, std::move(callback), autoDestroy, icon);
}

void Game::ShowReview(bool condition) {
  if (_screens) _screens->ShowReview(condition);
}

// The entry with the click sound; ShowFreeCredits opens the same panel silently, for callers that
// are not a button press.
void Game::OnFreeCredits() {
  PlaySound(buttonSound, 1, 0);
  ShowFreeCredits();
}

void Game::ShowFreeCredits() {
  if (_screens) _screens->ShowFreeCredits();
}

void Game::ShowSettings() {
  if (_screens) _screens->ShowSettings();
}

void Game::ShowGameInfo() {
  if (_screens) _screens->ShowGameInfo();
}

void Game::ShowStatistics() {
  if (_screens) _screens->ShowStatistics();
}

void Game::ShowHistory() {
  if (_screens) _screens->ShowHistory();
}

}  // namespace vornix
