#pragma once
// A glow that fades in and out over a button, in step with the clock, until it is
// paused; holding the button down hides it.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace vornix {

class Blink : public Component {
 public:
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
};

}  // namespace vornix
