#pragma once
// One symbol cell of a reel. It remembers the strip position and symbol it shows and,
// when the symbol takes part in a win, pulses in size while the symbol's bright "on"
// picture fades in and out over it. Runs on the frame time. With reduced motion the
// "on" picture simply shows for the highlight's time, without the pulse.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "reels/Motion.h"

namespace vornix {

class Item : public Component {
 public:
  // A stop request lets the highlight finish six half-waves of 0.3 s first; the value
  // is the float just above 1.8 so the sixth half-wave is always complete.
  static constexpr float EFFECT_MIN_TIME = 1.8000001f;
  static constexpr float EFFECT_HALF_WAVE = 0.3f;
  static constexpr float EFFECT_GROWTH = 0.05f;

  explicit Item(Motion motion = Motion::Full) : _motion(motion) {}

  void SetItem(int index, int type);
  int Index() const { return _index; }
  int Type() const { return _type; }

  // Adds a new overlay and restarts the pulse; earlier overlays stay where they are.
  void RunEffect();
  // The first call only asks for a stop; a second one ends the highlight at once.
  void StopEffect();

  void OnFrame() override;
  nlohmann::json Describe() const override;

  float timerEffect = 0;
  bool isRunningEffect = false;
  bool isStopRequested = false;
  Weak<Node> cover;  // node of the current overlay's image element

 private:
  Motion _motion;
  int _index = 0;
  int _type = 0;
};

}  // namespace vornix
