#pragma once
// The small count on the free-credits button of how many bonuses are ready to collect.
// It reads only the bonus times the game holds (as stored), checks them when the clock
// enters a new whole second, and writes nothing: the ready flags and the button's glow
// stay the panel's business. The badge takes no touches, so a press on it reaches the
// button underneath.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/clock/Clock.h"
#include "platform/engine/Component.h"

namespace vornix {

class Game;
class Node;

class ReadyBadge : public Component {
 public:
  ReadyBadge(const Game& game, const Clock& clock) : _game(game), _clock(clock) {}

  // Builds the badge node on the free-credits button, drawn over it.
  static ReadyBadge& AddTo(Node& button, const Game& game, const Clock& clock);

  // How many of the times lie strictly before `now` (the panel's rule for a ready bonus).
  static int CountReady(TimePoint now, const std::array<TimePoint, 3>& times);

  int Count() const { return _count; }

  void OnStart() override { Refresh(); }
  void OnFrame() override;
  nlohmann::json Describe() const override;

 private:
  void Refresh();

  const Game& _game;
  const Clock& _clock;
  std::int64_t _second = 0;  // the clock's whole second at the last check
  int _count = 0;
};

}  // namespace vornix
