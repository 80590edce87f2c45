#include "platform/engine/Input.h"

#include <cmath>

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

bool IsTouchButton(const Node& node) {
  return node.activeSelf() && !node.IsMarkedForDestroy() && node.GetButton() && TakesTouches(node);
}

// Half of the gap between two rectangles along one axis (negative when they overlap).
float HalfGap(float aMin, float aMax, float bMin, float bMax) {
  return std::fmax(bMin - aMax, aMin - bMax) * 0.5f;
}

// The local size of a button's touch area: at least `minUnits` on the screen on each
// side, centred on the button, and never past the middle of the gap to a sibling
// button whose own touch area would meet it.
Vec2 ButtonTouchSize(const Node& button, float minUnits) {
  const Vec2 scale = button.WorldScale();
  if (scale.x == 0 || scale.y == 0) return button.size;
  auto wanted = [&](const Node& n) {
    const Vec2 s = n.WorldScale();
    const Vec2 own = n.size * s;
    return Vec2{std::fmax(std::fabs(own.x), minUnits), std::fmax(std::fabs(own.y), minUnits)};
  };
  const Rect own = button.WorldRect();
  Vec2 half = wanted(button) * 0.5f;
  if (const Node* parent = button.Parent()) {
    for (const auto& sibling : parent->Children()) {
      if (sibling.get() == &button || !IsTouchButton(*sibling)) continue;
      const Rect other = sibling->WorldRect();
      const Rect reach = Rect::Centred(sibling->WorldPosition(), wanted(*sibling));
      if (Rect::Centred(button.WorldPosition(), half * 2).Intersect(reach).Empty()) continue;
      const float gapX = HalfGap(own.xMin, own.xMax, other.xMin, other.xMax);
      const float gapY = HalfGap(own.yMin, own.yMax, other.yMin, other.yMax);
      if (gapX < 0 && gapY < 0) continue;  // overlapping pictures: the drawing order decides
      if (gapX >= gapY)
        half.x = std::fmin(half.x, own.Width() * 0.5f + gapX);
      else
        half.y = std::fmin(half.y, own.Height() * 0.5f + gapY);
    }
  }
  return {std::fmax(button.size.x, half.x * 2 / std::fabs(scale.x)),
          std::fmax(button.size.y, half.y * 2 / std::fabs(scale.y))};
}

Rect TouchRect(const World& world, const Node& node) {
  return Rect::Centred(node.WorldPosition(), Input::TouchSize(world, node) * node.WorldScale());
}

// Topmost first: later children are drawn over earlier ones and over their parent.
Node* HitIn(const World& world, Node& node, Vec2 point) {
  if (!node.activeSelf() || node.IsMarkedForDestroy()) return nullptr;
  if (auto* mask = node.GetMask(); mask && mask->enabled && !node.WorldRect().Contains(point))
    return nullptr;  // nothing under a mask shows outside it, so nothing there is hit
  auto& children = node.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!(*it)->drawsUnderParent)
      if (Node* hit = HitIn(world, **it, point)) return hit;
  if (TakesTouches(node) && TouchRect(world, node).Contains(point)) return &node;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->drawsUnderParent)
      if (Node* hit = HitIn(world, **it, point)) return hit;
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
    if (Node* hit = HitIn(world, **it, point)) return hit;
  return nullptr;
}

Vec2 Input::TouchSize(const World& world, const Node& node) {
  const float dp = world.input.minTouchDp;
  if (dp <= 0 || !node.GetButton()) return node.size;
  const float minUnits = dp * world.screen.dpi / 160 * world.camera.UnitsPerPixel(world.screen);
  return ButtonTouchSize(node, minUnits);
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
  ++_presses;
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
