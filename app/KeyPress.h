#pragma once
// What a key of the keyboard does: a button key presses and releases the pointer at a
// button's centre, so whatever is on top there takes it, as it would take a finger;
// an action key runs its action. The window and the scripts send keys the same way.
#include <functional>
#include <map>
#include <string>

namespace vornix {

class World;

struct KeyBindings {
  std::map<std::string, std::string> clicks;             // "Space" → "GameView/.../Spin Button"
  std::map<std::string, std::function<void()>> actions;  // "I" → open the game info
};

// The pointer events go to the world's input queue and reach the button in the next
// frame; an action runs at once. A key without a binding, or whose button is missing
// or hidden, does nothing.
void PressKey(World& world, const KeyBindings& keys, const std::string& key);
// A game controller's button ("A", "B", "X", "Y", "Back", "Start"): the key it stands
// for (app/KeyNames.h); an unknown button does nothing.
void PressButton(World& world, const KeyBindings& keys, const std::string& button);

}  // namespace vornix
