#include "platform/engine/Input.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace vornix {
namespace {

bool TakesTouches(const Node& node) {
  if (auto* image = node.GetImage(); image && image->enabled && image->raycastTarget) return true;
  if (auto* text = node.GetText(); text && text->enabled && text->raycastTarget) return true;
  return false;
}

// A node waiting for its end-of-frame destruction (or under one) is already gone for
// the player: it takes no touch, and a second tap in the same frame clicks nothing.
bool IsGoingAway(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    if (n->IsMarkedForDestroy()) return true;
  return false;
}

// Topmost first: later children are drawn over earlier ones and over their parent.
Node* HitIn(Node& node, Vec2 point) {
  if (!node.activeSelf() || node.IsMarkedForDestroy()) return nullptr;
  if (auto* mask = node.GetMask(); mask && mask->enabled && !node.WorldRect().Contains(point))
    return nullptr;  // nothing under a mask shows outside it, so nothing there is hit
  auto& children = node.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Node* hit = HitIn(**it, point)) return hit;
  if (TakesTouches(node) && node.WorldRect().Contains(point)) return &node;
  return nullptr;
}

bool HandlesPointer(const Node& node) {
  if (node.GetButton()) return true;
  for (auto& c : node.Components())
    if (c->HandlesPointer()) return true;
  return false;
}

void SendToHandlers(Node& node, bool down) {
  std::vector<Weak<Component>> handlers;
  for (auto& c : node.Components())
    if (c->HandlesPointer()) handlers.emplace_back(c.get());
  for (auto& weak : handlers) {
    if (Component* c = weak.Get()) down ? c->OnPointerDown() : c->OnPointerUp();
  }
}

}  // namespace

Node* Input::HitTest(World& world, Vec2 point) {
  auto& roots = world.Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Node* hit = HitIn(**it, point)) return hit;
  return nullptr;
}

Vec2 Input::ScreenPointOf(const World& world, const Node& node) {
  return world.camera.WorldToScreen(world.screen, node.WorldPosition());
}

Node* Input::PointerReceiver(Node* hit) {
  for (Node* n = hit; n; n = n->Parent())
    if (HandlesPointer(*n)) return n;
  return nullptr;
}

void Input::Process(World& world) {
  auto events = std::move(_queue);
  _queue.clear();
  for (auto& e : events) {
    Vec2 point = world.camera.ScreenToWorld(world.screen, e.pixel);
    if (e.kind == PointerKind::Down) Down(world, point);
    if (e.kind == PointerKind::Up) Up(world, point);
  }
}

void Input::Down(World& world, Vec2 point) {
  _down = true;
  Node* receiver = PointerReceiver(HitTest(world, point));
  _pressed = Weak<Node>(receiver);
  if (!receiver) return;
  if (auto* button = receiver->GetButton(); button && button->interactable) button->isPressed = true;
  SendToHandlers(*receiver, true);
}

void Input::Up(World& world, Vec2 point) {
  _down = false;
  Node* pressed = _pressed.Get();
  _pressed.Reset();
  if (!pressed) return;
  if (auto* button = pressed->GetButton()) button->isPressed = false;
  SendToHandlers(*pressed, false);
  if (!pressed->ActiveInHierarchy() || IsGoingAway(*pressed)) return;
  // A click needs the release over the same button that took the press.
  Node* over = PointerReceiver(HitTest(world, point));
  if (over != pressed) return;
  if (auto* button = pressed->GetButton(); button && button->interactable && button->onClick) {
    auto handler = button->onClick;  // the handler may destroy the button
    handler();
  }
}

}  // namespace vornix
