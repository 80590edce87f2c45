#pragma once
// Pointer input: events in screen pixels are queued by the host and handled at the
// start of the next frame. The topmost active element that takes touches under the
// pointer receives it (clipping masks respected); the nearest button or pointer
// handler on it or its parents handles press and release; a click needs press and
// release on the same interactable button. With a minimum touch size set, a button
// smaller than that takes touches in a larger invisible area centred on it, cut
// short where it would reach into a sibling button's, so the nearer button wins.
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace vornix {

class Node;
class World;

enum class PointerKind { Down, Up, Move };

struct PointerEvent {
  PointerKind kind;
  Vec2 pixel;  // top-left origin, y down
};

class Input {
 public:
  void Queue(PointerEvent e) { _queue.push_back(e); }
  void Process(World& world);
  bool IsPointerDown() const { return _down; }
  // Every press so far, wherever it landed: what a layer that takes no touches watches
  // to learn that the player tapped.
  unsigned long long PressCount() const { return _presses; }

  // Smallest side of a button's touch area in density-independent pixels (0: none).
  float minTouchDp = 0;

  // The topmost node taking touches at a design-space point, or nullptr.
  static Node* HitTest(World& world, Vec2 point);
  // Where a node's centre is on the screen, in pixels: where a finger would press it.
  static Vec2 ScreenPointOf(const World& world, const Node& node);
  // The node that handles pointer events for a hit node (itself or a parent).
  static Node* PointerReceiver(Node* hit);
  // The local size (before scaling) of the area in which a node takes touches: its
  // size, or a button's touch area where that is larger.
  static Vec2 TouchSize(const World& world, const Node& node);

 private:
  void Down(World& world, Vec2 point);
  void Up(World& world, Vec2 point);

  std::vector<PointerEvent> _queue;
  Weak<Node> _pressed;  // receiver of the last press
  bool _down = false;
  unsigned long long _presses = 0;
};

}  // namespace vornix
