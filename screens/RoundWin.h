#pragma once
// What a round won, drawn over the play screen once it is paid: each winning machine's
// amount over its payline ("Machine Win"), a badge with the multiplier on every
// machine of an identical group ("Identical Badge"), a dark plate behind the result
// word ("Result Plate"), and the celebration of a big win on "BigWinView". All of it
// is new nodes that take no touches, read the round's result and change nothing.
#include "platform/engine/Component.h"
#include "reels/Motion.h"

namespace vornix {

class Game;

void ShowRoundWin(Game& game);

// Holds a machine's amount or badge for the result word's time, then lets it rise a
// little and fade; it leaves at once when the next spin sets the reels going.
class AfterResultFade : public Component {
 public:
  static constexpr float kHoldSeconds = 2;  // the result word's time
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kRise = 30;  // design units

  AfterResultFade(const Game& game, int machine, Motion motion)
      : _game(game), _machine(machine), _motion(motion) {}

  void OnStart() override;
  void OnFrame() override;
  nlohmann::json Describe() const override;

 private:
  const Game& _game;
  int _machine;
  Motion _motion;
  float _timer = 0;
  float _startY = 0;
  float _imageAlpha = 1, _textAlpha = 1, _plateAlpha = 1;
};

}  // namespace vornix
