#pragma once
// A glow that fades in and out over a button, in step with the clock, until it is
// paused; holding the button down hides it. With reduced motion the glow shows
// steadily while it is not paused.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "reels/Motion.h"

namespace vornix {

class Blink : public Component {
 public:
  explicit Blink(Motion motion = Motion::Full) : _motion(motion) {}

  // Creates the glow from the picture at `sprite`; later calls do nothing.
  void StartBlink(const std::string& sprite);
  void PauseBlink();
  void ResumeBlink();

  void OnFrame() override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override;
  void OnPointerUp() override;
  nlohmann::json Describe() const override;

  Weak<Node> cover;  // the glow overlay
  bool isBlinking = false;
  bool isPaused = false;

 private:
  void SetAlpha(float alpha);

  Motion _motion;
};

}  // namespace vornix
