/*
 * Finds or creates the ads' scene roots and converts pixel sizes to units centred on the screen.
 * Root restores the stacking order on every call, so a root created later does not stay above the
 * ads.
 */
#include "platform/houseads/HouseAdLayer.h"

namespace vornix::house {

Node* FindRoot(World& world, const std::string& name) {
  // A root marked for destruction is passed over, so Root makes a new one instead of returning a
  // dying node.
  for (auto& root : world.Roots())
    if (root->name == name && !root->IsMarkedForDestroy()) return root.get();
  return nullptr;
}

Node& Root(World& world, const std::string& name) {
  Node* root = FindRoot(world, name);
  if (!root) root = &world.CreateRoot(name);
  // The order matters: the last one raised ends on top.
  for (const char* layer : {kBannerRoot, kConsentRoot, kAdRoot})
    if (Node* own = FindRoot(world, layer)) world.RaiseRoot(*own);
  return *root;
}

float UnitsPerPixel(const World& world) {
  return world.camera.UnitsPerPixel(world.screen);
}

Vec2 ScreenUnits(const World& world) {
  const float a = UnitsPerPixel(world);
  return {float(world.screen.width) * a, float(world.screen.height) * a};
}

Rect SafeAreaUnits(const World& world) {
  const float a = UnitsPerPixel(world);
  const SafeArea& safe = world.screen.safeArea;
  // Moves the origin from the corner to the centre: at 0.5 units per pixel, x 100 on a screen 1000
  // wide gives (100 - 500) * 0.5 = -200.
  const float left = (safe.x - float(world.screen.width) * 0.5f) * a;
  const float bottom = (safe.y - float(world.screen.height) * 0.5f) * a;
  return {left, bottom, left + safe.width * a, bottom + safe.height * a};
}

Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

}  // namespace vornix::house
