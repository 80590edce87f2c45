#pragma once
// Flashes a picture over a machine a number of times and then removes it. Runs on the
// frame time. With reduced motion the picture stays at one steady strength for as long
// as the flashes would last.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "reels/Motion.h"

namespace vornix {

class Effect : public Component {
 public:
  static constexpr float MIN_ALPHA = 0.1f;

  explicit Effect(Motion motion = Motion::Full) : _motion(motion) {}

  // Adds the overlay `file` at its native size and flashes it `repeat` times.
  void RunEffect(const std::string& file, int repeat);
  // Removes every overlay now.
  void StopEffect();

  void OnFrame() override;
  nlohmann::json Describe() const override;

  Weak<Node> cover;  // node of the current overlay's image element
  float timer = 0;
  float period = 1;
  int times = 2;
  bool isRunningEffect = false;

 private:
  Motion _motion;
};

}  // namespace vornix
