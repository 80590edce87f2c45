/*
 * Fades one overlay image by writing its alpha each frame, until a pause, from a call or a pointer
 * held down, zeroes it and stops the writing.
 */
#include "reels/Blink.h"

#include <nlohmann/json.hpp>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"
#include "reels/Wave.h"

namespace vornix {

void Blink::StartBlink(const std::string& sprite) {
  if (isBlinking) return;
  cover = node().AddChild(
      ui::CreateImage(world().resources(), "", sprite, Vec2{0, 0}, Color{1, 1, 1, 0}, ImageType::Simple));
  isBlinking = true;
}

void Blink::PauseBlink() {
  if (isPaused || !isBlinking) return;
  // Cleared here because OnFrame writes nothing while paused, and the glow would freeze at its
  // last strength.
  SetAlpha(0);
  isPaused = true;
}

void Blink::ResumeBlink() {
  isPaused = false;
}

void Blink::OnFrame() {
  if (isPaused || !isBlinking) return;
  if (_motion == Motion::Reduced) {
    SetAlpha(1);
    return;
  }
  // The clock, not the moment blinking started, sets the phase.
  const float t = float(world().time.gameTime);
  // A half-wave lasts 0.5 s: at 0.25 s the alpha is 0.5.
  SetAlpha(Tri(2 * t, 1));
}

void Blink::OnPointerDown() {
  PauseBlink();
}

// There is one pause flag, so a release also lifts a pause made through PauseBlink.
void Blink::OnPointerUp() {
  isPaused = false;
}

void Blink::SetAlpha(float alpha) {
  if (Node* glow = cover.Get())
    if (Image* image = glow->GetImage()) image->color = Color{1, 1, 1, alpha};
}

nlohmann::json Blink::Describe() const {
  return {{"isBlinking", isBlinking}, {"isPaused", isPaused}, {"hasCover", bool(cover)}};
}

}  // namespace vornix
