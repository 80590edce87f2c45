#pragma once
// The built-in elements a node can carry. They are plain data: the renderer draws
// them, the input system hit-tests them, the dump writes them out.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace vornix {

enum class ImageType { Simple, Sliced, Tiled };

struct Image {
  std::shared_ptr<const Picture> sprite;
  Color color = Color::White();
  ImageType type = ImageType::Simple;
  bool enabled = true;
  bool raycastTarget = true;  // takes touches
  // Drawing only: a second picture cross-faded with `sprite` (a symbol blurred by its
  // motion), drawn centred on the node at its own native size. At `blend` 0 only
  // `sprite` shows, at 1 only this one.
  std::shared_ptr<const Picture> blendSprite;
  float blend = 0;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Engine defaults a text keeps unless its creator changes them.
inline constexpr int kDefaultFontSize = 14;
inline constexpr int kDefaultBestFitMinSize = 10;
inline constexpr int kDefaultBestFitMaxSize = 40;

struct Text {
  std::shared_ptr<const Font> font;
  std::string text;
  int fontSize = kDefaultFontSize;
  bool bestFit = false;
  int bestFitMinSize = kDefaultBestFitMinSize;
  int bestFitMaxSize = kDefaultBestFitMaxSize;
  Color color{0.196f, 0.196f, 0.196f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool richText = true;  // <i>…</i>
  bool enabled = true;
  bool raycastTarget = true;
};

enum class Transition { ColorTint, SpriteSwap };

// Colour-tint multipliers of a button's target image by state.
struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
};

// A button's target graphic is the image element of its own node.
struct Button {
  std::function<void()> onClick;
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  std::shared_ptr<const Picture> pressedSprite, disabledSprite, highlightedSprite, selectedSprite;
  bool isPressed = false;  // the pointer went down on it and is not yet up
};

struct Outline {
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool enabled = true;
};

// Hides whatever of the node's children lies outside the node's rectangle.
struct Mask {
  bool enabled = true;
  bool showMaskGraphic = true;
};

}  // namespace vornix
