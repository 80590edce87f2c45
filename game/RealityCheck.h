#pragma once
// A reminder after every stretch of play: once the period has passed, and as soon as
// the player is between spins with nothing else open, a question says how long the
// session has lasted and what it has staked and won. "Keep playing" starts the next
// period; "Take a break" saves and ends the run as the window's own quit does.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace vornix {

class Game;

class RealityCheck : public Component {
 public:
  static constexpr const char* TITLE = "Reality Check";
  static constexpr const char* KEEP_PLAYING = "Keep playing";
  static constexpr const char* TAKE_A_BREAK = "Take a break";

  // `minutes` of game time between reminders, more than 0.
  RealityCheck(Game& game, int minutes);

  void OnStart() override;
  void OnFrame() override;
  nlohmann::json Describe() const override;

  // The question's text for a session of `minutes` that staked and won these credits.
  std::string Message(long long minutes, long long staked, long long won) const;

 private:
  // Between spins, and nothing covers the play screen: a tap on the spin button
  // would reach it.
  bool IsPlayScreenFree() const;
  void Show();
  void Answer(bool keepPlaying);

  Game& _game;
  double _period;     // seconds of game time
  double _dueAt = 0;  // game time of the next reminder
  bool _isShowing = false;
};

}  // namespace vornix
