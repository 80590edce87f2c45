/*
 * Shows the key tables in a box on the overlay's own root and toggles that box. No open flag is
 * kept: whether the overlay is open is read from the root's children each time. The popup is laid
 * out from the top down, with its height computed from the row counts beforehand.
 */
#include "app/KeysView.h"

#include "app/KeyTable.h"
#include "game/Game.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr const char* kBox = "Keys Box";
constexpr float kRowHeight = 44, kPopupWidth = 600;
constexpr int kFontSize = 26;
constexpr Color kShade{0, 0, 0, 0.5f};

Node* KeysRoot(World& world) {
  for (const auto& root : world.Roots())
    if (root->name == kKeysViewRoot) return root.get();
  return nullptr;
}

// Moves y down past what it placed, so the next section starts where this one ended. A section
// takes 50 for its heading, 44 a row and 16 of gap.
void PlaceSection(Node& popup, const char* heading, const auto& rows, float& y) {
  Place(popup,
        Caption(ui::ResourcesOf(popup), std::string(heading) + " Heading", heading, 30, Color::White(),
                {kPopupWidth - 60, 50}),
        {0, y});
  y -= kRowHeight + 6;
  int index = 0;
  for (const auto& row : rows) {
    Node& line = PlaceRow(popup, std::string(heading) + " Row " + std::to_string(index++), y);
    PlaceCell(line, "Keys", std::string(row.keys), kFontSize, Color::White(), -140, {250, kRowHeight},
              TextAnchor::MiddleLeft);
    PlaceCell(line, "Action", std::string(row.action), kFontSize, Game::TEXT_COLOR, 130, {290, kRowHeight},
              TextAnchor::MiddleLeft);
    y -= kRowHeight;
  }
  y -= 16;
}

void OpenKeysView(Node& root, Game& game) {
  // A screen the player opened: the shade takes every touch that misses its button.
  Node* shade = Place(root, game.CreateImage(kBox, "", game.WIN_SIZE, kShade, ImageType::Sliced), {0, 0});
  const float rows = float(kKeyboardRows.size() + kControllerRows.size());
  // 120 for the title, 66 (50 + 16) for each of two sections, the rows, and 110 for the close
  // button: 15 rows give 1022. Keep this in step with PlaceSection.
  const float height = 120 + 2 * 66 + rows * kRowHeight + 110;
  Node* popup = Place(*shade,
                      game.CreateImage("Popup", "Images/popup_empty", {kPopupWidth, height}, Color::White(),
                                       ImageType::Sliced),
                      PopupPoint(game));
  float y = height * 0.5f - 60;
  Place(*popup, Caption(game, "Title", "Keys", 43, Color::White(), {500, 80}), {0, y});
  y -= 80;
  PlaceSection(*popup, "Keyboard", kKeyboardRows, y);
  PlaceSection(*popup, "Game controller", kControllerRows, y);
  PlaceCloseButton(*popup, *shade, {0, -height * 0.5f + 60});
}

}  // namespace

Node* OpenKeysBox(World& world) {
  Node* root = KeysRoot(world);
  if (!root) return nullptr;
  // A box marked for destruction may still be listed; it counts as closed, so the next toggle
  // opens a new one.
  for (const auto& child : root->Children())
    if (child->name == kBox && !child->IsMarkedForDestroy()) return child.get();
  return nullptr;
}

void ToggleKeysView(World& world, Game& game) {
  if (Node* open = OpenKeysBox(world)) {
    Destroy(open);
    return;
  }
  if (Node* root = KeysRoot(world)) OpenKeysView(*root, game);
}

}  // namespace vornix
