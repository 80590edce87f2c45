/*
 * Builds the table that ties key names to what they do in this game. Keys for buttons on the play
 * screen map to node paths, which are looked up at each press; the rest map to lambdas that run at
 * once. The free-credits button is found by name instead, through a search under the game view.
 */
#include "app/GameKeys.h"

#include "app/EscapeKey.h"
#include "app/KeysView.h"
#include "game/Game.h"
#include "platform/engine/World.h"

namespace vornix {
namespace {

constexpr const char* kFreeCreditsButton = "Free Credits  Button";

// Depth first, a node before its children: the first match in child order wins when names repeat.
Node* FindNamed(Node& node, std::string_view name) {
  if (node.name == name) return &node;
  for (const auto& child : node.Children())
    if (Node* found = FindNamed(*child, name)) return found;
  return nullptr;
}

// A press and release at the button's centre, as a key that clicks does.
void PressNamed(World& world, Node* under, std::string_view name) {
  Node* button = under ? FindNamed(*under, name) : nullptr;
  if (!button || !button->ActiveInHierarchy()) return;
  const Vec2 pixel = Input::ScreenPointOf(world, *button);
  world.input.Queue({PointerKind::Down, pixel});
  world.input.Queue({PointerKind::Up, pixel});
}

}  // namespace

KeyBindings GameKeys(Game& game) {
  const std::string buttons = "GameView/BG/Button Box/";
  KeyBindings keys;
  keys.clicks = {{"Space", buttons + "Spin Button"},
                 {"Enter", buttons + "Spin Button"},
                 {"Return", buttons + "Spin Button"},
                 {"B", buttons + "Bet Button"},
                 {"M", buttons + "Max Bet Button"}};
  // Each lambda keeps a reference to the game, so the game must outlive the returned bindings.
  keys.actions = {{"I", [&game] { game.ShowGameInfo(); }},
                  {"S", [&game] { game.ShowStatistics(); }},
                  {"H", [&game] { game.ShowHistory(); }},
                  {"F1", [&game] { ToggleKeysView(game.world(), game); }},
                  {"Question", [&game] { ToggleKeysView(game.world(), game); }},
                  {"Escape", [&game] { PressEscape(game.world(), game); }},
                  {"Start", [&game] { PressNamed(game.world(), game.gameView.Get(), kFreeCreditsButton); }}};
  return keys;
}

}  // namespace vornix
