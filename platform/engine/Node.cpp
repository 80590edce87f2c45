/*
 * Keeps the ownership tree and works out from it activity, paths and world transforms. Changes to
 * the tree's shape end up in TreeChanged, whose counter makes cached results stale everywhere at
 * once. Paths written by Path are read back by Find and FindInRoots through the same "Name[k]"
 * steps. Transforms are not cached: each call walks up the parents, so a changed position or scale
 * needs no notice.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace vornix {

Node::Node(std::string name_) : name(std::move(name_)) {}

Node::~Node() {
  // Children go before their parent, later siblings first; then the components.
  DestroyChildren();
  while (!_components.empty()) _components.pop_back();
  // Results cached while this node existed must not be reused after it is gone.
  TreeChanged();
}

void Node::DestroyChildren() {
  while (!_children.empty()) {
    // The child leaves the list before it is destroyed, so code run by its destructor does not
    // find a half-destroyed sibling there. Reading the back afresh on each turn also copes with a
    // list that changes meanwhile.
    auto last = std::move(_children.back());
    _children.pop_back();
    last.reset();
  }
}

bool Node::ActiveInHierarchy() const {
  // The version starts at 1 and the stamp at 0, so the first call does the work. The parent
  // answers from its own cache, so many nodes asked in one version climb each shared ancestor only
  // once.
  if (_activeInHierarchyAt != s_treeVersion) {
    _activeInHierarchy = _active && (!_parent || _parent->ActiveInHierarchy());
    _activeInHierarchyAt = s_treeVersion;
  }
  return _activeInHierarchy;
}

void Node::JoinWorld(World* world) {
  // A subtree shares its top node's world, so when that already matches there is nothing to pass
  // down.
  if (_world == world) return;
  _world = world;
  for (auto& child : _children) child->JoinWorld(world);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  child->_parent = this;
  child->JoinWorld(_world);
  _children.push_back(std::move(child));
  TreeChanged();
  return _children.back().get();
}

Node* Node::InsertChild(size_t index, std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  child->_parent = this;
  child->JoinWorld(_world);
  // An index past the end appends: with 3 children, index 10 becomes 3.
  index = std::min(index, _children.size());
  TreeChanged();
  return _children.insert(_children.begin() + std::ptrdiff_t(index), std::move(child))->get();
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
  for (auto it = _children.begin(); it != _children.end(); ++it) {
    if (it->get() == child) {
      // Ownership is taken out before the erase, which would otherwise destroy the child. The
      // caller then owns it; a null result means it was not a child of this node.
      auto owned = std::move(*it);
      _children.erase(it);
      owned->_parent = nullptr;
      TreeChanged();
      return owned;
    }
  }
  return nullptr;
}

bool Node::SetParent(Node* newParent) {
  // Climbs from the new parent to its root. Meeting this node on the way means it would become its
  // own ancestor; passing the node itself is caught on the first step.
  for (Node* n = newParent; n; n = n->_parent)
    if (n == this) return false;
  if (!_parent) return false;  // roots and unparented nodes are owned elsewhere
  auto owned = _parent->DetachChild(this);
  if (newParent) {
    newParent->AddChild(std::move(owned));
    return true;
  }
  // Without a new parent, a node that is in a world becomes one of its roots.
  if (_world) {
    _world->AddRoot(std::move(owned));
    return true;
  }
  return false;
}

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  for (size_t i = 0; i < _parent->_children.size(); ++i)
    if (_parent->_children[i].get() == this) return int(i);
  return 0;
}

namespace {

// Splits "Name[k]" into the name and k (0 without brackets); false when malformed.
bool ParseStep(std::string_view step, std::string_view& name, int& index) {
  index = 0;
  name = step;
  if (!step.empty() && step.back() == ']') {
    auto open = step.rfind('[');
    if (open == std::string_view::npos) return false;
    // For "Coin[2]" the bracket is at 4 and the size is 7, so one character, "2", is taken from
    // place 5.
    auto digits = step.substr(open + 1, step.size() - open - 2);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number: "Coin[]", "Coin[2x]" and "Coin[-1]"
    // are all refused.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || index < 0) return false;
    name = step.substr(0, open);
  }
  return true;
}

// The index counts down only on a matching name, because && skips the decrement otherwise.
// "Coin[2]" passes two nodes named Coin and returns the third.
Node* NthNamed(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view step) {
  std::string_view name;
  int index = 0;
  if (!ParseStep(step, name, index)) return nullptr;
  for (auto& n : nodes)
    if (n->name == name && index-- == 0) return n.get();
  return nullptr;
}

}  // namespace

// Goes down one step at a time among direct children only. An empty path gives this node, and a
// step without a match ends the search with nullptr.
Node* Node::Find(std::string_view path) {
  Node* at = this;
  while (at && !path.empty()) {
    auto slash = path.find('/');
    auto step = path.substr(0, slash);
    at = NthNamed(at->_children, step);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

Node* FindInRoots(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path) {
  auto slash = path.find('/');
  Node* root = NthNamed(roots, path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

std::string Node::Path() const {
  std::string step = name;
  // Mark the k-th of equal names so the path finds this very node again.
  int same = 0;
  if (_parent) {
    for (auto& sibling : _parent->_children) {
      if (sibling.get() == this) break;
      if (sibling->name == name) ++same;
    }
  } else if (_world) {
    for (auto& root : _world->Roots()) {
      if (root.get() == this) break;
      if (root->name == name) ++same;
    }
  }
  // Appended piece by piece: GCC 12 takes `"[" + std::to_string(same)` and
  // `Path() + "/" + step` for overlapping copies (-Wrestrict) in optimised builds.
  if (same > 0) {
    step += '[';
    step += std::to_string(same);
    step += ']';
  }
  if (!_parent) return step;
  std::string path = _parent->Path();
  path += '/';
  path += step;
  return path;
}

Vec2 Node::WorldScale() const {
  Vec2 s{scale.x, scale.y};
  for (const Node* p = _parent; p; p = p->_parent) s = s * Vec2{p->scale.x, p->scale.y};
  return s;
}

// Goes from the node outwards, scaling by each ancestor before adding its position. A child at x
// 10 under a parent at x 100 with scale 2 lands at 100 + 10 * 2 = 120. The node's own scale plays
// no part.
Vec2 Node::WorldPosition() const {
  Vec2 p = position.xy();
  for (const Node* n = _parent; n; n = n->_parent)
    p = Vec2{n->position.x, n->position.y} + p * Vec2{n->scale.x, n->scale.y};
  return p;
}

Rect Node::WorldRect() const {
  return Rect::Centred(WorldPosition(), size * WorldScale());
}

Vec2 Node::DrawnWorldPosition() const {
  // The node's own offset is added before the parents' scales apply, so an offset of 3 under a
  // parent of scale 2 moves the drawing by 6.
  Vec2 p = position.xy() + drawOffset;
  for (const Node* n = _parent; n; n = n->_parent)
    p = Vec2{n->position.x, n->position.y} + n->drawOffset + p * Vec2{n->scale.x, n->scale.y};
  return p;
}

Rect Node::DrawnWorldRect() const {
  return Rect::Centred(DrawnWorldPosition(), size * WorldScale());
}

// An element that exists is returned as it is, so asking again keeps its settings. The other
// element adders below work alike.
Image& Node::AddImage() {
  return _image ? *_image : _image.emplace();
}
Text& Node::AddText() {
  return _text ? *_text : _text.emplace();
}
Button& Node::AddButton() {
  return _button ? *_button : _button.emplace();
}
Outline& Node::AddOutline() {
  return _outline ? *_outline : _outline.emplace();
}
Mask& Node::AddMask() {
  return _mask ? *_mask : _mask.emplace();
}

AudioSource& Node::AddAudioSource() {
  _audio.push_back(std::make_unique<AudioSource>(_world ? &_world->audio() : nullptr, name));
  return *_audio.back();
}

void Node::Attach(std::unique_ptr<Component> component) {
  // The node is set and the component listed before OnCreate runs, so the hook can already use
  // both. The reference is taken first because the move empties the pointer.
  component->_node = this;
  Component& ref = *component;
  _components.push_back(std::move(component));
  TreeChanged();
  ref.OnCreate();
}

std::unique_ptr<Component> Node::DetachComponent(Component* component) {
  for (auto it = _components.begin(); it != _components.end(); ++it) {
    if (it->get() == component) {
      auto owned = std::move(*it);
      _components.erase(it);
      TreeChanged();
      return owned;
    }
  }
  return nullptr;
}

}  // namespace vornix
