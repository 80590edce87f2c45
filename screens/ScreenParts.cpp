/*
 * Builds the shared pieces of dialogs as nodes and returns bare pointers to them, while the tree
 * keeps ownership. A box starts as a shade under the cover layer; the popup goes on the shade, and
 * captions, rows, cells and the close button go on the popup. The name given to the shade is how
 * IsBoxOpen finds the box again.
 */
#include "screens/ScreenParts.h"

#include "game/Game.h"
#include "platform/engine/World.h"
#include "platform/url/UrlOpener.h"

namespace vornix {
namespace {

constexpr Color kShade{0, 0, 0, 0.5f};
constexpr float kPopupMarginDp = 24;

}  // namespace

Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  // Set before the move, after which `child` no longer holds the node.
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

std::unique_ptr<Node> Caption(const Game& game, const std::string& name, const std::string& text,
                              int fontSize, Color color, Vec2 size) {
  return Caption(game.resources(), name, text, fontSize, color, size);
}

std::unique_ptr<Node> Caption(Resources& resources, const std::string& name, const std::string& text,
                              int fontSize, Color color, Vec2 size) {
  return ui::CreateLabel(resources, name, Game::COMMON_FONT, text, fontSize, color, size,
                         TextAnchor::MiddleCenter, 1);
}

void ButtonCaption(Node& button, const std::string& name, const std::string& text, float width) {
  auto label = Caption(ui::ResourcesOf(button), name, text, 35, Color::White(), {width, 100});
  label->AddOutline().effectColor = Color::Black();
  Place(button, std::move(label), {0, 0});
}

Vec2 PopupPoint(const Game& game) {
  // Half the banner's height centres the box in what the banner leaves free: a banner of 100 lifts
  // it by 50.
  return {game.SAFE_POSITION.x, game.SAFE_POSITION.y + game.BANNER_HEIGHT * 0.5f};
}

Vec2 PopupRoom(const Game& game) {
  const World& world = game.world();
  // One dp is dpi / 160 pixels. At 320 dpi and 0.5 units per pixel a dp is 1 unit, so the margin
  // is 24 units.
  const float unitsPerDp = world.screen.dpi / 160 * world.camera.UnitsPerPixel(world.screen);
  const float margin = kPopupMarginDp * unitsPerDp;
  // A safe area of 720 by 1280 with a banner of 100 and a margin of 24 leaves 672 by 1132.
  return {game.SAFE_SIZE.x - 2 * margin, game.SAFE_SIZE.y - game.BANNER_HEIGHT - 2 * margin};
}

ModalFrame BuildModalFrame(Game& game, const std::string& rootName, Vec2 popupSize) {
  return BuildModalFrame(game, rootName, popupSize, PopupPoint(game));
}

Node* BuildShade(Game& game, const std::string& rootName) {
  Node* cover = game.coverView.Get();
  if (!cover) return nullptr;
  return Place(*cover, game.CreateImage(rootName, "", game.WIN_SIZE, kShade, ImageType::Sliced), {0, 0});
}

ModalFrame BuildModalFrame(Game& game, const std::string& rootName, Vec2 popupSize, Vec2 popupPosition) {
  Node* root = BuildShade(game, rootName);
  if (!root) return {};
  Node* popup = Place(
      *root, game.CreateImage("Popup", "Images/popup_empty", popupSize, Color::White(), ImageType::Sliced),
      popupPosition);
  return {root, popup};
}

bool IsBoxOpen(Game& game, const std::string& rootName) {
  Node* cover = game.coverView.Get();
  if (!cover) return false;
  // A box being closed can still be listed among the children, so its mark is checked as well as
  // its name.
  for (const auto& child : cover->Children())
    if (child->name == rootName && !child->IsMarkedForDestroy()) return true;
  return false;
}

void PlaceCloseButton(Node& popup, Node& root, Vec2 position) {
  // The button lies inside the box it destroys, so its handler holds a weak handle to the root and
  // not a bare pointer.
  Weak<Node> box(&root);
  Node* close = Place(popup,
                      ui::CreateButton(
                          ui::ResourcesOf(popup), "Close", "Images/bt_blue", {200, 70},
                          [box] { Destroy(box.Get()); }, "", ""),
                      position);
  ButtonCaption(*close, "CloseLabel", "Close", 200);
}

void PlaceCell(Node& row, const std::string& name, const std::string& text, int fontSize, Color color,
               float x, Vec2 size, TextAnchor anchor) {
  Place(
      row,
      ui::CreateLabel(ui::ResourcesOf(row), name, Game::COMMON_FONT, text, fontSize, color, size, anchor, 1),
      {x, 0});
}

Node& PlaceRow(Node& popup, const std::string& name, float y) {
  return *Place(popup, std::make_unique<Node>(name), {0, y});
}

void OpenUrl(const Game& game, const std::string& url) {
  game.world().services.Record("url", "Open", {{"url", url}});
  if (UrlOpener* opener = game.services().urlOpener) opener->Open(url);
}

}  // namespace vornix
