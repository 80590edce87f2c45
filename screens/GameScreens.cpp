/*
 * Forwards each request for a screen to the class or function that builds it, passing along the
 * one Game it was made with. It keeps no other state, so the same object can serve any number of
 * calls. Callbacks are moved on to the dialog, which then owns them.
 */
#include "screens/GameScreens.h"

#include "screens/Dialogs.h"
#include "screens/FreeCreditsPanel.h"
#include "screens/HistoryScreen.h"
#include "screens/InfoScreen.h"
#include "screens/PlayScreen.h"
#include "screens/RoundWin.h"
#include "screens/SettingsPanel.h"
#include "screens/StatisticsScreen.h"

namespace vornix {

void GameScreens::InitGameView() {
  // The PlayScreen is a temporary that ends with this statement, here and in OnPayTable, so
  // nothing can be carried from one call to the next inside it.
  PlayScreen(_game).Build();
}

void GameScreens::OnPayTable() {
  PlayScreen(_game).TogglePayTable();
}

void GameScreens::ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                              const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                              const std::string& icon) {
  ConfirmDialog::Open(_game, title, body, ok, cancel, std::move(callback), autoDestroy, icon);
}

void GameScreens::ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                            std::function<void()> callback, bool autoDestroy, const std::string& icon) {
  AlertDialog::Open(_game, title, body, ok, std::move(callback), autoDestroy, icon);
}

void GameScreens::ShowReview(bool condition) {
  ReviewPrompt::Open(_game, condition);
}

void GameScreens::ShowFreeCredits() {
  FreeCreditsPanel::Open(_game);
}

void GameScreens::ShowSettings() {
  SettingsPanel::Open(_game);
}

void GameScreens::ShowGameInfo() {
  InfoScreen::Open(_game);
}

void GameScreens::ShowStatistics() {
  StatisticsScreen::Open(_game);
}

void GameScreens::ShowHistory() {
  HistoryScreen::Open(_game);
}

void GameScreens::ShowRoundWin() {
  // The qualifier is needed: the bare name would find this member, which takes no argument, and
  // the call would not compile.
  vornix::ShowRoundWin(_game);
}

}  // namespace vornix
