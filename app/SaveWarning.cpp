#include "app/SaveWarning.h"

namespace vornix {
namespace {

constexpr const char* kName = "Save Warning";
constexpr const char* kText = "Progress is not being saved";
constexpr Vec2 kSize{600, 40};

}  // namespace

void UpdateSaveWarning(World& world, Node& coverView, bool isShown) {
  Node* warning = nullptr;
  for (const auto& child : coverView.Children())
    if (child->name == kName) warning = child.get();
  if (!isShown) {
    if (warning) world.DestroyImmediate(warning);
    return;
  }
  if (warning) {
    // Later siblings draw on top: keep the notice above a panel opened since.
    if (coverView.Children().back().get() != warning) coverView.AddChild(coverView.DetachChild(warning));
    return;
  }
  auto node = std::make_unique<Node>(kName);
  node->size = kSize;
  Text& text = node->AddText();
  text.font = world.resources().LoadFont("Fonts/Rambla-Bold");
  text.text = kText;
  text.fontSize = 26;
  text.color = {1, 0.4f, 0.3f, 1};
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  Outline& outline = node->AddOutline();
  outline.effectColor = {0, 0, 0, 0.8f};
  // Just below the top edge of the screen.
  node->position = {0, world.camera.orthographicSize - kSize.y, 0};
  coverView.AddChild(std::move(node));
}

}  // namespace vornix
