#pragma once
// The keys overlay: every key and controller button with what it does, in a box on a
// root of its own ("KeysView", above the panels and dialogs). F1 and "?" open and
// close it; its "Close" button and Escape close it. It changes nothing in the game.
namespace vornix {

class Game;
class World;
class Node;

inline constexpr const char* kKeysViewRoot = "KeysView";

// The overlay's open box, or nullptr.
Node* OpenKeysBox(World& world);
void ToggleKeysView(World& world, Game& game);

}  // namespace vornix
