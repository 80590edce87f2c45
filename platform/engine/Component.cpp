/*
 * Ties a component's tasks to the world of its node and supplies the default dump values. Tasks
 * are started under the component's address, which the destructor and StopAllTasks use to stop
 * them.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "platform/engine/World.h"

namespace vornix {

// world() dereferences the node unchecked, so a component outside a world must skip this.
Component::~Component() {
  if (IsInWorld()) world().tasks.StopOwner(this);
}

bool Component::IsInWorld() const {
  return _node && _node->world();
}

World& Component::world() const {
  return *_node->world();
}

nlohmann::json Component::Describe() const {
  return nullptr;
}

// typeid(*this) sees the derived class; vornix::Foo is cut after the last "::" to Foo. If
// demangling fails, the raw name is used instead.
std::string Component::TypeName() const {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

TaskHandle Component::StartTask(Task task) {
  return world().tasks.Start(this, std::move(task));
}

void Component::StopAllTasks() {
  world().tasks.StopOwner(this);
}

}  // namespace vornix
