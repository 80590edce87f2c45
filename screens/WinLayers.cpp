/*
 * Finds a live root by name, skipping any marked for destruction, or creates it.
 */
#include "screens/WinLayers.h"

#include "platform/engine/World.h"

namespace vornix {

Node& LayerRoot(World& world, const char* name) {
  for (const auto& root : world.Roots())
    if (root->name == name && !root->IsMarkedForDestroy()) return *root;
  return world.CreateRoot(name);
}

}  // namespace vornix
