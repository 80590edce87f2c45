/*
 * Turns key and controller names into actions or queued pointer taps, with controller buttons
 * going through the key they stand for.
 */
#include "app/KeyPress.h"

#include "app/KeyNames.h"
#include "platform/engine/World.h"

namespace vornix {

void PressKey(World& world, const KeyBindings& keys, const std::string& key) {
  // Actions come first: a name in both maps never clicks, even when its action is empty.
  if (auto action = keys.actions.find(key); action != keys.actions.end()) {
    if (action->second) action->second();
    return;
  }
  auto binding = keys.clicks.find(key);
  if (binding == keys.clicks.end()) return;
  Node* node = world.Find(binding->second);
  if (!node || !node->ActiveInHierarchy()) return;
  const Vec2 pixel = Input::ScreenPointOf(world, *node);
  world.input.Queue({PointerKind::Down, pixel});
  world.input.Queue({PointerKind::Up, pixel});
}

void PressButton(World& world, const KeyBindings& keys, const std::string& button) {
  // Controller "B" becomes "Escape", not the key "B".
  for (const auto& known : kControllerButtons)
    if (known.button == button) PressKey(world, keys, std::string(known.key));
}

}  // namespace vornix
