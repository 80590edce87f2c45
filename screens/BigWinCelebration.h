#pragma once
// The celebration of a big win on "BigWinView": the tier's title over a burst of rays,
// the round's win counting up in step with the credit counter, and a shower of coins.
// It ends by itself (at most kLongestSeconds) or at once on any press, which also
// reaches the play screen underneath: nothing here takes touches. With reduced motion
// it shows the title and the final amount, still, for kReducedSeconds.
#include <string>

#include "game/CelebrationSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace vornix {

class Game;
class Node;
class ParticleEffect;

class BigWinCelebration : public Component {
 public:
  static constexpr float kLongestSeconds = 4;
  static constexpr float kShortestSeconds = 2.5f;
  static constexpr float kHoldSeconds = 1.6f;  // after the count-up has arrived
  static constexpr float kReducedSeconds = 1.5f;
  static constexpr int kCoins = 20;

  // Replaces a celebration still showing.
  static void Start(Game& game, WinTier tier);

  BigWinCelebration(const Game& game, WinTier tier);

  void OnCreate() override;
  void OnFrame() override;
  nlohmann::json Describe() const override;

 private:
  void Build();
  long long Shown() const;  // the amount the credit counter has counted so far
  void Rain(float dt);
  void Burst();

  const Game& _game;
  WinTier _tier;
  long long _win;
  long long _creditBefore;
  bool _reduced;
  unsigned long long _presses = 0;
  float _timer = 0;
  float _arrivedAt = -1;  // when the count-up reached the win
  float _rainDue = 0;     // coins owed to the shower
  float _centreY = 0;
  Weak<Node> _amount;
  Weak<ParticleEffect> _coins;
};

}  // namespace vornix
