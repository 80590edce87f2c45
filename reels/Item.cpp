/*
 * Highlights a cell by driving an overlay's alpha and the cell's scale from one timer. Ending
 * takes two passes through StopEffect: the first sets a flag, and OnFrame makes the second once
 * the minimum time has passed. SetItem must come before RunEffect, which builds the picture's name
 * from the type.
 */
#include "reels/Item.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"
#include "reels/Wave.h"

namespace vornix {

void Item::SetItem(int index, int type) {
  _index = index;
  _type = type;
}

void Item::RunEffect() {
  auto overlay =
      ui::CreateImage(world().resources(), "Effect", "Images/item_" + std::to_string(_type) + "_on",
                      Vec2{0, 0}, Color::White(), ImageType::Simple);
  Node* added = node().InsertChild(0, std::move(overlay));
  cover = added;
  // Set here because with reduced motion OnFrame never touches the alpha.
  added->GetImage()->color = Color{1, 1, 1, _motion == Motion::Reduced ? 1.0f : 0.0f};
  timerEffect = 0;
  isRunningEffect = true;
  isStopRequested = false;
}

void Item::StopEffect() {
  if (!isRunningEffect) return;
  if (!isStopRequested) {
    isStopRequested = true;
    return;
  }
  // Earlier overlays are removed with the current one; once off the cell nothing
  // would draw them again, so they are destroyed too.
  node().DestroyChildren();
  cover.Reset();
  // The highlight can end in mid-pulse, so the size is put back.
  node().scale = Vec3{1, 1, 1};
  timerEffect = 0;
  isRunningEffect = false;
}

void Item::OnFrame() {
  if (!isRunningEffect) return;
  // A stop asked for at 0.5 s waits until the timer passes 1.8; one asked for at 2.0 s takes
  // effect on the next frame.
  if (isStopRequested && timerEffect > EFFECT_MIN_TIME) {
    StopEffect();
    return;
  }
  timerEffect += world().time.frameDuration;
  if (_motion == Motion::Reduced) return;
  // At 0.15 s p is 0.5 and the scale 1.025.
  const float p = Tri(timerEffect / EFFECT_HALF_WAVE, 1.0f);
  node().scale = Vec3{1 + EFFECT_GROWTH * p, 1 + EFFECT_GROWTH * p, 1};
  if (Node* overlay = cover.Get())
    if (Image* image = overlay->GetImage()) image->color = Color{1, 1, 1, p};
}

nlohmann::json Item::Describe() const {
  return {{"index", _index},
          {"type", _type},
          {"timerEffect", timerEffect},
          {"isRunningEffect", isRunningEffect},
          {"isStopRequested", isStopRequested},
          {"hasCover", bool(cover)}};
}

}  // namespace vornix
