#include "reels/CellImage.h"

#include <vector>

#include "platform/engine/World.h"

namespace vornix {

std::unique_ptr<Node> CreateCellImage(const std::string& name, const std::string& file, Vec2 size,
                                      Color color) {
  auto node = name.empty() ? std::make_unique<Node>() : std::make_unique<Node>(name);
  Image& image = node->AddImage();
  if (!file.empty()) image.sprite = CurrentWorld().resources().LoadPicture(file);
  // The factory compares sizes by squared difference, not exact equality.
  const float squared = size.x * size.x + size.y * size.y;
  if (squared < 9.9999994e-11f) {
    if (image.sprite) node->size = image.sprite->nativeSize;
    image.type = ImageType::Simple;
  } else {
    node->size = size;
  }
  image.color = color;
  return node;
}

Node* AddFirstChild(Node& parent, std::unique_ptr<Node> child) {
  // The node keeps no sibling index of its own: take the others off and put them back
  // after the newcomer, in their order.
  std::vector<std::unique_ptr<Node>> others;
  others.reserve(parent.Children().size());
  while (!parent.Children().empty()) others.push_back(parent.DetachChild(parent.Children().front().get()));
  Node* first = parent.AddChild(std::move(child));
  for (auto& other : others) parent.AddChild(std::move(other));
  return first;
}

void DestroyChildren(Node& parent) {
  while (!parent.Children().empty()) parent.DetachChild(parent.Children().back().get());
}

}  // namespace vornix
