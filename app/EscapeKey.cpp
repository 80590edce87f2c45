#include "app/EscapeKey.h"

#include <string_view>

#include "app/KeysView.h"
#include "game/Game.h"
#include "platform/engine/World.h"
#include "platform/houseads/HouseAdLayer.h"

namespace vornix {
namespace {

bool IsOpen(const Node& node) {
  return node.ActiveInHierarchy() && !node.IsMarkedForDestroy();
}

// The box's own "Close" or "Cancel" button, searched from the top of its drawing order.
Node* CloseButtonOf(Node& box) {
  const auto& children = box.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Node& child = **it;
    if (!IsOpen(child)) continue;
    if ((child.name == "Close" || child.name == "Cancel") && child.GetButton()) return &child;
    if (Node* found = CloseButtonOf(child)) return found;
  }
  return nullptr;
}

// A modal box covers the whole screen with its shade.
bool IsModalBox(const Node& node, const Game& game) {
  return IsOpen(node) && node.GetImage() && node.size.x >= game.WIN_SIZE.x && node.size.y >= game.WIN_SIZE.y;
}

// The topmost open box of a root, or nullptr when it shows none.
Node* TopBox(Node& root, const Game& game) {
  const std::string_view name = root.name;
  if (name == house::kBannerRoot) return nullptr;  // the banner is never in the way
  // The ad and consent layers hold one screen each, whatever its parts.
  if (name == house::kAdRoot || name == house::kConsentRoot) {
    for (const auto& child : root.Children())
      if (IsOpen(*child)) return &root;
    return nullptr;
  }
  // A service screen is a root of its own that is itself the shade.
  if (IsModalBox(root, game)) return &root;
  // Panels and dialogs lie on the cover layer; the play screen and what is drawn for
  // show (celebrations, coins) hold nothing to close.
  if (name != "CoverView" && name != kKeysViewRoot) return nullptr;
  const auto& children = root.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (IsModalBox(**it, game)) return it->get();
  return nullptr;
}

void Tap(World& world, Node& node) {
  const Vec2 pixel = Input::ScreenPointOf(world, node);
  world.input.Queue({PointerKind::Down, pixel});
  world.input.Queue({PointerKind::Up, pixel});
}

}  // namespace

void PressEscape(World& world, Game& game) {
  const auto& roots = world.Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Node& root = **it;
    if (!IsOpen(root)) continue;
    Node* box = TopBox(root, game);
    if (!box) continue;
    // The topmost box decides: its close or cancel choice, or nothing at all.
    if (Node* close = CloseButtonOf(*box)) Tap(world, *close);
    return;
  }
  Node* table = game.payTable.Get();
  Node* toggle = game.upDown.Get();
  if (table && toggle && table->GetImage() && table->GetImage()->enabled) {
    Tap(world, *toggle);
    return;
  }
  World* running = &world;
  game.ShowConfirm(
      "Quit Vornix?", "Your credits are saved.", "Quit", "Keep playing",
      [running](bool quit) {
        if (quit) running->RequestQuit();
      },
      true, "");
}

}  // namespace vornix
