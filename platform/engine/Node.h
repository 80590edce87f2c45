#pragma once
// A view node: name, parent, ordered children (later ones drawn on top), local
// position, scale and size, an active flag, built-in elements and components.
// A parent owns its children and its components.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Elements.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace vornix {

class Component;
class World;

inline constexpr const char* kDefaultNodeName = "New Node";

class Node : public Object {
 public:
  explicit Node(std::string name = kDefaultNodeName);
  ~Node() override;

  std::string name;
  Vec3 position;        // local, design units
  Vec3 scale{1, 1, 1};  // local
  Vec2 size;            // the element rectangle before scaling
  // Drawing only: moves what is drawn of the node and its children by this much (in
  // the units of `position`) without moving the node, for motion drawn between fixed
  // steps. Touches, the dump and the game see `position`.
  Vec2 drawOffset;
  // Drawn before its parent's own picture and text, not after them: a backing plate.
  bool drawsUnderParent = false;

  bool activeSelf() const { return _active; }
  void SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    TreeChanged();
  }
  // Worked out once per tree version, from the parent's.
  bool ActiveInHierarchy() const;

  // Moves on whenever a node or a component is added, removed, moved or switched on
  // or off anywhere. What is worked out from the tree (the world's active components,
  // a node's hierarchy-active) holds while it stays the same. Main thread only.
  static std::uint64_t TreeVersion() { return s_treeVersion; }
  static void TreeChanged() { ++s_treeVersion; }

  // The world the node is in: set when it becomes a root of one or the child of a
  // node in one, for its whole subtree. Null until then.
  World* world() const { return _world; }

  // Tree. Parenting always keeps local values.
  Node* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
  Node* AddChild(std::unique_ptr<Node> child);
  // Puts the child at a place in the drawing order (0: first, under its siblings).
  Node* InsertChild(size_t index, std::unique_ptr<Node> child);
  // Moves this node under another parent (keeping local values); returns false when
  // that would make a cycle or the node has no owner to take it from.
  bool SetParent(Node* newParent);
  std::unique_ptr<Node> DetachChild(Node* child);
  // Destroys every child now, later ones first.
  void DestroyChildren();
  int SiblingIndex() const;
  // Path of names from a root: "BG/Button Box/Spin Button", "[k]" picks the k-th of a name.
  Node* Find(std::string_view path);
  std::string Path() const;

  // World transform (translation and scale only).
  Vec2 WorldPosition() const;
  Vec2 WorldScale() const;
  Rect WorldRect() const;
  // Where the node is drawn: the same with every `drawOffset` on the way up.
  Vec2 DrawnWorldPosition() const;
  Rect DrawnWorldRect() const;

  // Built-in elements, at most one of each kind (audio sources: any number).
  Image& AddImage();
  Text& AddText();
  Button& AddButton();
  Outline& AddOutline();
  Mask& AddMask();
  AudioSource& AddAudioSource();
  Image* GetImage() { return _image ? &*_image : nullptr; }
  Text* GetText() { return _text ? &*_text : nullptr; }
  Button* GetButton() { return _button ? &*_button : nullptr; }
  Outline* GetOutline() { return _outline ? &*_outline : nullptr; }
  Mask* GetMask() { return _mask ? &*_mask : nullptr; }
  const Image* GetImage() const { return _image ? &*_image : nullptr; }
  const Text* GetText() const { return _text ? &*_text : nullptr; }
  const Button* GetButton() const { return _button ? &*_button : nullptr; }
  const Outline* GetOutline() const { return _outline ? &*_outline : nullptr; }
  const Mask* GetMask() const { return _mask ? &*_mask : nullptr; }
  const std::vector<std::unique_ptr<AudioSource>>& AudioSources() const { return _audio; }

  // Components: the creation hook runs as soon as one is attached.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  std::unique_ptr<Component> DetachComponent(Component* component);

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void JoinWorld(World* world);

  Node* _parent = nullptr;
  World* _world = nullptr;
  bool _active = true;
  mutable bool _activeInHierarchy = false;
  mutable std::uint64_t _activeInHierarchyAt = 0;  // the tree version it was worked out at
  static inline std::uint64_t s_treeVersion = 1;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  std::optional<Image> _image;
  std::optional<Text> _text;
  std::optional<Button> _button;
  std::optional<Outline> _outline;
  std::optional<Mask> _mask;
  std::vector<std::unique_ptr<AudioSource>> _audio;
};

// Finds a node by path from a list of roots; the first part names the root.
Node* FindInRoots(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path);

}  // namespace vornix
