/*
 * Compares nodes of a panel's tree with rows of expected values. A test describes each element as
 * a PictureRow or TextRow and passes it with the panel's root to ExpectPicture or ExpectText,
 * which find the node by path and check its parts, size and position. Most messages carry the
 * row's path, so a failure names the element.
 */
#pragma once
// Checks shared by the panel tests: one table row per element of a panel's tree, and
// the names of a node's children in drawing order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/engine/World.h"

namespace vornix::test {

// An image or button element under a panel's root ("" for the root itself); a zero
// size stands for the picture's own size.
struct PictureRow {
  const char* path;
  const char* sprite;  // "" for none
  Vec2 size;
  Vec2 position;
  Color color = Color::White();
};

struct TextRow {
  const char* path;
  const char* text;
  int fontSize;
  Vec2 size;
  Vec2 position;
  Color color = Color::White();
  // An empty optional means the text must have no outline at all, which differs from not checking
  // it.
  std::optional<Color> outline = Color::Black();
  const char* font = Game::COMMON_FONT;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// GoogleTest finds this overload by argument type and prints the path in place of the struct's raw
// bytes.
inline void PrintTo(const PictureRow& row, std::ostream* os) {
  *os << row.path;
}
inline void PrintTo(const TextRow& row, std::ostream* os) {
  *os << row.path;
}

inline void ExpectPicture(World& world, Node* root, const PictureRow& row) {
  ASSERT_NE(root, nullptr);
  Node* node = *row.path ? root->Find(row.path) : root;
  // A failed ASSERT leaves only this helper, so the calling test carries on with its next row.
  ASSERT_NE(node, nullptr) << row.path;
  ASSERT_NE(node->GetImage(), nullptr) << row.path;
  const Image& image = *node->GetImage();
  if (*row.sprite) {
    ASSERT_NE(image.sprite, nullptr) << row.path;
    EXPECT_EQ(image.sprite->path, row.sprite) << row.path;
  } else {
    EXPECT_EQ(image.sprite, nullptr) << row.path;
  }
  Vec2 size = row.size;
  // The expected size is then read from the picture named by the row's sprite, so a zero size
  // needs a sprite to go with it.
  if (size == Vec2{0, 0}) {
    auto picture = world.resources().LoadPicture(row.sprite);
    ASSERT_NE(picture, nullptr) << row.sprite;
    size = picture->nativeSize;
  }
  EXPECT_EQ(node->size, size) << row.path;
  // Rows give only x and y, and the depth must be 0.
  EXPECT_EQ(node->position, Vec3(row.position.x, row.position.y, 0)) << row.path;
  EXPECT_EQ(image.color, row.color) << row.path;
}

inline void ExpectText(Node* root, const TextRow& row) {
  ASSERT_NE(root, nullptr);
  Node* node = root->Find(row.path);
  ASSERT_NE(node, nullptr) << row.path;
  ASSERT_NE(node->GetText(), nullptr) << row.path;
  const Text& text = *node->GetText();
  EXPECT_EQ(text.text, row.text) << row.path;
  ASSERT_NE(text.font, nullptr) << row.path;
  EXPECT_EQ(text.font->path, row.font) << row.path;
  EXPECT_TRUE(text.bestFit) << row.path;
  // Text is fitted to its box, and the row's font size must be both the upper limit of that fit
  // and the nominal size.
  EXPECT_EQ(text.bestFitMaxSize, row.fontSize) << row.path;
  EXPECT_EQ(text.fontSize, row.fontSize) << row.path;
  EXPECT_EQ(text.lineSpacing, 1) << row.path;
  EXPECT_EQ(text.alignment, row.alignment) << row.path;
  EXPECT_EQ(text.color, row.color) << row.path;
  EXPECT_EQ(node->size, row.size) << row.path;
  EXPECT_EQ(node->position, Vec3(row.position.x, row.position.y, 0)) << row.path;
  if (row.outline) {
    ASSERT_NE(node->GetOutline(), nullptr) << row.path;
    EXPECT_EQ(node->GetOutline()->effectColor, *row.outline) << row.path;
  } else {
    EXPECT_EQ(node->GetOutline(), nullptr) << row.path;
  }
}

inline std::vector<std::string> ChildNames(const Node* node) {
  std::vector<std::string> names;
  // A null node gives an empty list, so a comparison with the expected names fails without a
  // crash.
  if (node)
    for (auto& child : node->Children()) names.push_back(child->name);
  return names;
}

}  // namespace vornix::test
