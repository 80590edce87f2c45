#pragma once
// The settings panel: the sound switch, achievements and leaderboard, the store pages,
// the version, and, where they apply, the privacy options and the notification
// settings. One opening is one object shared by its buttons.
#include <memory>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace vornix {

class Game;

class SettingsPanel : public std::enable_shared_from_this<SettingsPanel> {
 public:
  // Builds the panel under the cover layer unless one is open or closing.
  static void Open(Game& game);

 private:
  explicit SettingsPanel(Game& game) : _game(game) {}

  void Build(Node& box);
  void OnSound();
  void ShowSound();
  void OnReview();
  void OnMoreGames();
  void OnPrivacy();
  void OnNotifications();
  void OnClose();
  void OnClosing();

  // The state of one opening.
  Weak<Node> popup;
  Weak<Node> bg;
  Weak<Node> soundButton;
  Weak<Node> soundText;
  Weak<Node> soundIcon;
  Game& _game;
};

}  // namespace vornix
