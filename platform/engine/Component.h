#pragma once
// Components attach to a node and receive its hooks while the node is active:
// creation (when attached), start (once, before its first frame or fixed step),
// frame, fixed step and pause.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Task.h"

namespace vornix {

class Node;
class World;

class Component : public Object {
 public:
  ~Component() override;

  Node& node() const { return *_node; }
  // The world of the node it is attached to; a component reaches its world only so.
  // Its node must be in one (every hook runs there).
  World& world() const;
  bool IsInWorld() const;

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnPause(bool /*paused*/) {}

  // Pointer events reach the nearest node (the hit one or a parent) that has a button
  // or a component that says it handles them; every such component on it gets them.
  virtual bool HandlesPointer() const { return false; }
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}

  // Class name and own fields for dumps.
  virtual std::string TypeName() const;
  virtual nlohmann::json Describe() const;  // null: no fields of its own

  // Resumable tasks live as long as this component; the first part runs at once.
  TaskHandle StartTask(Task task);
  void StopAllTasks();

  bool started() const { return _started; }

 private:
  friend class Node;
  friend class World;
  Node* _node = nullptr;
  bool _started = false;
};

}  // namespace vornix
