/*
 * RunEffect adds an overlay and restarts the timer, OnFrame turns the elapsed time into alpha, and
 * StopEffect clears up once the time is over. Only the newest overlay is animated, since cover
 * holds one node.
 */
#include "reels/Effect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"
#include "reels/Wave.h"

namespace vornix {

void Effect::RunEffect(const std::string& file, int repeat) {
  Node* added = node().AddChild(
      ui::CreateImage(world().resources(), "Effect", file, Vec2{0, 0}, Color::White(), ImageType::Simple));
  cover = added;
  timer = 0;
  isRunningEffect = true;
  times = repeat;
}

void Effect::StopEffect() {
  // The current overlay is among the children; overlays of earlier runs go with it.
  node().DestroyChildren();
  cover.Reset();
  timer = 0;
  isRunningEffect = false;
}

void Effect::OnFrame() {
  if (!isRunningEffect) return;
  // With period 1 and two flashes, the overlay goes on the first frame that begins with the timer
  // past 2 s.
  if (timer > period * float(times)) {
    StopEffect();
    return;
  }
  timer += world().time.frameDuration;
  // With period 1 the wave peaks at 0.5 and is held at 0.1 or more, so the picture never vanishes
  // between flashes.
  const float alpha = _motion == Motion::Reduced ? kReducedMotionCoverAlpha
                                                 : std::max(Tri(timer, period / 2) / period, MIN_ALPHA);
  if (Node* overlay = cover.Get())
    if (Image* image = overlay->GetImage()) image->color = Color{1, 1, 1, alpha};
}

nlohmann::json Effect::Describe() const {
  return {{"timer", timer},
          {"period", period},
          {"times", times},
          {"isRunningEffect", isRunningEffect},
          {"hasCover", bool(cover)}};
}

}  // namespace vornix
