#pragma once
// Weak handles: game code keeps these to nodes and components it drives later and
// asks "does it still exist" after a destroy. A handle reads empty once its target
// is gone, so it can never dangle.
#include <memory>

namespace vornix {

// Base of everything a weak handle can point at. The life token dies with the object.
class Object {
 public:
  Object() : _life(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> LifeToken() const { return _life; }
  // Marked by a deferred destroy; the object still exists until the end of the frame.
  bool IsMarkedForDestroy() const { return _markedForDestroy; }
  void MarkForDestroy() { _markedForDestroy = true; }

 private:
  std::shared_ptr<void> _life;
  bool _markedForDestroy = false;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : _ptr(target) {  // NOLINT: implicit from a live pointer is the point
    if (target) _life = static_cast<const Object*>(target)->LifeToken();
  }
  T* Get() const { return _life.expired() ? nullptr : _ptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& o) const { return Get() == o.Get(); }
  void Reset() { *this = Weak(); }

 private:
  std::weak_ptr<void> _life;
  T* _ptr = nullptr;
};

}  // namespace vornix
