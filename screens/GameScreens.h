#pragma once
// The screens of the game, as the controller reaches them: each operation opens its
// screen, dialog or panel on the controller it was made for.
#include "game/Screens.h"

namespace vornix {

class Game;

class GameScreens final : public Screens {
 public:
  explicit GameScreens(Game& game) : _game(game) {}

  void InitGameView() override;
  void OnPayTable() override;
  void ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                   const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                   const std::string& icon) override;
  void ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                 std::function<void()> callback, bool autoDestroy, const std::string& icon) override;
  void ShowReview(bool condition) override;
  void ShowFreeCredits() override;
  void ShowSettings() override;
  void ShowGameInfo() override;
  void ShowStatistics() override;
  void ShowHistory() override;
  void ShowRoundWin() override;

 private:
  Game& _game;
};

}  // namespace vornix
