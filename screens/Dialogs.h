#pragma once
// Modal boxes under the cover layer: a question with two buttons, a message with one,
// and the invitation to rate the game. Each opening is one object holding what its
// buttons need; the handlers share it, so it is gone with the box's tree.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace vornix {

class Game;

class ConfirmDialog {
 public:
  static void Open(Game& game, const std::string& title, const std::string& body, const std::string& ok,
                   const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                   const std::string& icon);

 private:
  void Answer(bool value);

  Weak<Node> _bg;  // the root "BG"
  std::function<void(bool)> _callback;
  bool _autoDestroy = true;
};

class AlertDialog {
 public:
  static void Open(Game& game, const std::string& title, const std::string& body, const std::string& ok,
                   std::function<void()> callback, bool autoDestroy, const std::string& icon);

 private:
  void Close();

  Weak<Node> _bg;
  std::function<void()> _callback;
  bool _autoDestroy = true;
};

class ReviewPrompt {
 public:
  static void Open(Game& game, bool condition);

 private:
  explicit ReviewPrompt(Game& game) : _game(game) {}
  void Accept();
  void Postpone();

  Game& _game;
  Weak<Node> _bg;
};

}  // namespace vornix
