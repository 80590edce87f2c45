#pragma once
// What the controller asks of the screens. The screens library sits above the game and
// implements this; the scene hands the implementation to Game, so the game never
// includes a screen. Each Game operation of the same name forwards here.
#include <functional>
#include <string>

namespace vornix {

class Screens {
 public:
  virtual ~Screens() = default;

  // The play screen, built once by the start hook.
  virtual void InitGameView() = 0;
  virtual void OnPayTable() = 0;

  // Modal boxes under the cover layer.
  virtual void ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                           const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                           const std::string& icon) = 0;
  virtual void ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                         std::function<void()> callback, bool autoDestroy, const std::string& icon) = 0;
  virtual void ShowReview(bool condition) = 0;

  // Panels.
  virtual void ShowFreeCredits() = 0;
  virtual void ShowSettings() = 0;

  // Screens around the game: what it pays, exactly, and what the player has played.
  virtual void ShowGameInfo() = 0;
  virtual void ShowStatistics() = 0;
  virtual void ShowHistory() = 0;

  // What the round won, drawn over the play screen once its result is paid: each
  // machine's amount, the badges of identical lines, the celebration of a big win.
  // It takes no touches, draws nothing from the game's generator and saves nothing.
  virtual void ShowRoundWin() {}
};

}  // namespace vornix
