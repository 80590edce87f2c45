#pragma once
// A component as a listener of an outside service: a weak handle that reads empty
// once the component is destroyed, so a late report reaches nobody.
#include <memory>

namespace vornix {

template <class Listener, class Component>
std::weak_ptr<Listener> ListenerOf(Component& component) {
  return std::shared_ptr<Listener>(component.LifeToken().lock(), static_cast<Listener*>(&component));
}

}  // namespace vornix
