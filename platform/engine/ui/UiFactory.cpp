// The UI element factory: every screen builds its elements with these and then
// parents and places the returned node itself.
#include "platform/engine/ui/UiFactory.h"

#include "platform/engine/World.h"

namespace vornix::ui {
namespace {

// An empty name falls back to kDefaultNodeName.
std::unique_ptr<Node> MakeNode(const std::string& name) {
  return std::make_unique<Node>(name.empty() ? std::string(kDefaultNodeName) : name);
}

// An empty path means no picture and gives null without asking the resources.
std::shared_ptr<const Picture> Load(Resources& resources, const std::string& file) {
  return file.empty() ? nullptr : resources.LoadPicture(file);
}

// Compares the squared length, so both sides must be tiny: (0.000005, 0) gives 2.5e-11 and counts
// as zero, while (0, 100) is a real size.
bool IsZero(Vec2 size) {
  return size.x * size.x + size.y * size.y < 9.9999994e-11f;
}

// Sizes the node to the picture's native size, or to the asked size and type.
void Fit(Node& node, Image& image, Vec2 size, ImageType type) {
  // Without a size the asked type is dropped for Simple; without a sprite as well, the node keeps
  // the size it already had.
  if (IsZero(size)) {
    if (image.sprite) node.size = image.sprite->nativeSize;
    image.type = ImageType::Simple;
  } else {
    node.size = size;
    image.type = type;
  }
}

}  // namespace

Resources& ResourcesOf(const Node& node) {
  return node.world()->resources();
}

std::unique_ptr<Node> CreateImage(Resources& resources, const std::string& name, const std::string& file,
                                  Vec2 size, Color color, ImageType type) {
  return CreateImage(name, Load(resources, file), size, color, type);
}

std::unique_ptr<Node> CreateImage(const std::string& name, std::shared_ptr<const Picture> sprite, Vec2 size,
                                  Color color, ImageType type) {
  auto node = MakeNode(name);
  Image& image = node->AddImage();
  if (sprite) image.sprite = std::move(sprite);
  // Fit reads image.sprite for the native size, so the sprite has to be set first.
  Fit(*node, image, size, type);
  image.color = color;
  return node;
}

std::unique_ptr<Node> CreateButton(Resources& resources, const std::string& name, const std::string& file,
                                   Vec2 size, std::function<void()> callback, const std::string& pressed,
                                   const std::string& disabled) {
  auto node = MakeNode(name);
  Image& image = node->AddImage();
  image.sprite = Load(resources, file);
  // Sliced takes effect only with a given size; a zero size makes the button Simple at its
  // picture's native size.
  Fit(*node, image, size, ImageType::Sliced);
  Button& button = node->AddButton();
  if (callback) button.onClick = std::move(callback);
  // Either path switches the button to SpriteSwap; the state whose path is empty gets a null
  // sprite.
  if (!pressed.empty() || !disabled.empty()) {
    button.transition = Transition::SpriteSwap;
    button.pressedSprite = Load(resources, pressed);
    button.disabledSprite = Load(resources, disabled);
  }
  return node;
}

std::unique_ptr<Node> CreateLabel(Resources& resources, const std::string& name, const std::string& font,
                                  const std::string& label, int font_size, Color color, Vec2 label_size,
                                  TextAnchor anchor, float line_space) {
  auto node = MakeNode(name);
  Text& text = node->AddText();
  text.font = resources.LoadFont(font);
  text.text = label;
  // A font size of zero or less keeps the Text defaults; a positive one is also the upper limit
  // for best fit.
  if (font_size > 0) {
    text.fontSize = font_size;
    text.bestFitMaxSize = font_size;
  }
  text.bestFit = true;
  text.color = color;
  text.alignment = anchor;
  node->size = label_size;
  text.lineSpacing = line_space;
  // Labels opt out of raycasts, whereas images and buttons made here keep the flag's default.
  text.raycastTarget = false;
  return node;
}

}  // namespace vornix::ui
