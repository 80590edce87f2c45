/*
 * Brings the save notice on the cover layer in line with the state passed in. It keeps no pointers
 * between calls: the notice and its reason line are found by node name each time, so repeated
 * calls update the existing nodes instead of adding more.
 */
#include "app/SaveWarning.h"

namespace vornix {
namespace {

constexpr const char* kName = "Save Warning";
constexpr const char* kReasonName = "Save Warning Reason";
constexpr const char* kText = "Progress is not being saved";
constexpr Vec2 kSize{600, 40};
constexpr Vec2 kReasonSize{600, 30};

// The node comes back unattached; the caller places it and hands it to a parent.
std::unique_ptr<Node> MakeLine(World& world, const char* name, Vec2 size, const std::string& line,
                               int fontSize) {
  auto node = std::make_unique<Node>(name);
  node->size = size;
  Text& text = node->AddText();
  text.font = world.resources().LoadFont("Fonts/Rambla-Bold");
  text.text = line;
  text.fontSize = fontSize;
  text.color = {1, 0.4f, 0.3f, 1};
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  Outline& outline = node->AddOutline();
  outline.effectColor = {0, 0, 0, 0.8f};
  return node;
}

// Looks at direct children only; null when none has the name.
Node* ChildNamed(Node& parent, const char* name) {
  for (const auto& child : parent.Children())
    if (child->name == name) return child.get();
  return nullptr;
}

}  // namespace

void UpdateSaveWarning(World& world, Node& coverView, bool isShown, const std::string& reason) {
  Node* warning = ChildNamed(coverView, kName);
  if (!isShown) {
    if (warning) world.DestroyImmediate(warning);
    return;
  }
  if (!warning) {
    auto node = MakeLine(world, kName, kSize, kText, 26);
    // Just below the top edge of the screen.
    node->position = {0, world.camera.orthographicSize - kSize.y, 0};
    // Taken before the move empties node, since the reason line below still needs the notice.
    warning = node.get();
    coverView.AddChild(std::move(node));
  } else if (coverView.Children().back().get() != warning) {
    // Later siblings draw on top: keep the notice above a panel opened since.
    coverView.AddChild(coverView.DetachChild(warning));
  }
  Node* line = ChildNamed(*warning, kReasonName);
  // An empty reason removes only the smaller line; the notice stays.
  if (reason.empty()) {
    if (line) world.DestroyImmediate(line);
  } else if (!line) {
    auto node = MakeLine(world, kReasonName, kReasonSize, reason, 22);
    // -(40 + 30) / 2 = -35, half of each height, so the lines touch without overlapping.
    node->position = {0, -(kSize.y + kReasonSize.y) / 2, 0};
    warning->AddChild(std::move(node));
  } else if (auto* text = line->GetText(); text && text->text != reason) {
    text->text = reason;
  }
}

}  // namespace vornix
