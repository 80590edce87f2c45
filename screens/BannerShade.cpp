/*
 * Keeps one black picture as the last child of the banner's root, fitted to the banner, with an
 * opacity taken from the modal boxes open in the roots before it. OnFrame finds or creates that
 * picture, moves it to the end, then measures the banner and the light. Without a banner root it
 * does nothing.
 */
#include "screens/BannerShade.h"

#include "game/Game.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr const char* kBannerRoot = "BannerView";
constexpr const char* kCoverRoot = "CoverView";

// A modal box's root: a plain rectangle over the whole screen that takes touches.
bool IsShade(const World& world, const Node& node) {
  const Image* image = node.GetImage();
  if (!node.activeSelf() || node.IsMarkedForDestroy() || !image || !image->enabled || !image->raycastTarget ||
      image->sprite)
    return false;
  // The camera shows twice orthographicSize in height: 960 on a 1080 × 1920 screen gives 1080 ×
  // 1920 units. The test below allows one unit of shortfall.
  const float height = world.camera.orthographicSize * 2;
  const float width =
      world.screen.height > 0 ? height * float(world.screen.width) / float(world.screen.height) : 0;
  return node.size.x * node.scale.x >= width - 1 && node.size.y * node.scale.y >= height - 1;
}

Node* BannerRoot(const World& world) {
  for (const auto& root : world.Roots())
    if (root->name == kBannerRoot && !root->IsMarkedForDestroy()) return root.get();
  return nullptr;
}

// The banner itself: the last band the ads put on their root.
const Node* Banner(const Node& root, const Node* shade) {
  for (auto it = root.Children().rbegin(); it != root.Children().rend(); ++it)
    if (it->get() != shade && (*it)->activeSelf() && !(*it)->IsMarkedForDestroy()) return it->get();
  return nullptr;
}

}  // namespace

// Light multiplies through stacked boxes: alphas 0.7 and 0.5 let 0.3 × 0.5 = 0.15 through, so the
// shade gets 0.85. Roots from the banner's onwards don't count.
float BannerShade::LightThrough(const World& world) {
  float light = 1;
  for (const auto& root : world.Roots()) {
    if (root->name == kBannerRoot) break;
    if (!root->activeSelf() || root->IsMarkedForDestroy()) continue;
    // Under this root the boxes are direct children; elsewhere the root itself is the box.
    if (root->name == kCoverRoot) {
      for (const auto& box : root->Children())
        if (IsShade(world, *box)) light *= 1 - box->GetImage()->color.a;
    } else if (IsShade(world, *root)) {
      light *= 1 - root->GetImage()->color.a;
    }
  }
  return light;
}

void BannerShade::OnFrame() {
  World& world = this->world();
  Node* root = BannerRoot(world);
  Node* shade = _shade.Get();
  if (!root) return;
  if (!shade || shade->Parent() != root) {
    shade = Place(
        *root,
        ui::CreateImage(world.resources(), "Banner Shade", "", {0, 0}, Color::Clear(), ImageType::Sliced),
        {0, 0});
    _shade = shade;
  }
  // The shade is a child by now, so back() has an element to return.
  if (root->Children().back().get() != shade)
    root->AddChild(root->DetachChild(shade));  // a new banner came on top
  const Node* banner = Banner(*root, shade);
  const float dim = 1 - LightThrough(world);
  shade->SetActive(banner && dim > 0);
  if (!banner) return;
  shade->position = banner->position;
  // Scale is folded into the size: a 320 × 50 banner at scale 2 needs a 640 × 100 shade.
  shade->size = banner->size * Vec2{banner->scale.x, banner->scale.y};
  shade->GetImage()->color = {0, 0, 0, dim};
}

}  // namespace vornix
