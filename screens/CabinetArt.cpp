/*
 * Fills the space above and below the machine picture with pieces that are its children and take
 * no touches. The constructor places them once; OnFrame then refits the footer to the current safe
 * area and banner height, and shows the backing while the pay table's image is enabled. Heights
 * are worked out in screen terms and converted by BandCentre.
 */
#include "screens/CabinetArt.h"

#include <algorithm>

#include "game/Game.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr Color kNight{0.078f, 0.039f, 0.18f, 0.88f};
constexpr float kPayTableDrop = 480;  // the pay table's centre below the top of the design space

std::unique_ptr<Node> Art(const Game& game, const std::string& name, const std::string& picture, Vec2 size,
                          Color color, ImageType type) {
  auto node = game.CreateImage(name, picture, size, color, type);
  node->GetImage()->raycastTarget = false;
  return node;
}

// The centre of a band between two heights, in the machine picture's own units.
Vec2 BandCentre(const Node& machine, float bottom, float top) {
  // A band from −960 to −800 has its middle at −880; with the machine at y = 40 the child sits at
  // −920. Only this offset is removed, so the machine is taken to be unscaled.
  return {0, (bottom + top) * 0.5f - machine.position.y};
}

}  // namespace

CabinetArt::CabinetArt(Game& game, Node& machine, float designTop) : _game(game), _machine(&machine) {
  const float width = machine.size.x;
  const float screenTop = game.WIN_SIZE.y * 0.5f;
  // Half a unit or less of space above the design gets no crown.
  if (screenTop - designTop > 0.5f)
    Place(machine,
          Art(game, "Crown", "Images/bg_top", {width, screenTop - designTop}, Color::White(),
              ImageType::Sliced),
          BandCentre(machine, designTop, screenTop));

  // Created with no height; FitFooter gives it the real one.
  _footer =
      Place(machine, Art(game, "Footer", "Images/bg_footer", {width, 0}, Color::White(), ImageType::Sliced),
            {0, 0});
  _emblem =
      Place(*_footer.Get(),
            Art(game, "Footer Emblem", "Images/item_1", {0, 0}, Color::White(), ImageType::Simple), {0, 0});
  FitFooter();

  // Covers the header from the pay table's top edge up to the top of the screen.
  float tableTop = designTop - kPayTableDrop;
  // With designTop at 960 the table's centre is at 480, and a picture 700 high puts its top edge
  // at 830.
  if (auto table = game.resources().LoadPicture("Images/paytable")) tableTop += table->nativeSize.y * 0.5f;
  Node* backing = Place(
      machine, Art(_game, "Pay Table Backing", "", {width, screenTop - tableTop}, kNight, ImageType::Sliced),
      BandCentre(machine, tableTop, screenTop));
  backing->SetActive(false);
  _backing = backing;
}

void CabinetArt::FitFooter() {
  Node* machine = _machine.Get();
  Node* footer = _footer.Get();
  if (!machine || !footer) return;
  const float bottom = -_game.WIN_SIZE.y * 0.5f;
  // A safe area 1840 high centred on 0 ends at −920; a banner of 100 raises the footer's top to
  // −820.
  const float top = _game.SAFE_POSITION.y - _game.SAFE_SIZE.y * 0.5f + _game.BANNER_HEIGHT;
  footer->size = {machine->size.x, std::max(0.0f, top - bottom)};
  const Vec2 centre = BandCentre(*machine, bottom, top);
  footer->position = {centre.x, centre.y, 0};
  if (Node* emblem = _emblem.Get()) {
    const float room = std::max(0.0f, footer->size.y - 64);  // inside the gold bars
    // Shrinks the emblem but doesn't enlarge it: 76 units of room for a height of 152 give 0.5. A
    // height of 0 hides it instead of dividing by zero.
    const float fit = emblem->size.y > 0 ? std::min(1.0f, room / emblem->size.y) : 0;
    emblem->scale = {fit, fit, 1};
  }
}

void CabinetArt::OnFrame() {
  FitFooter();
  if (Node* backing = _backing.Get()) {
    const Node* table = _game.payTable.Get();
    backing->SetActive(table && table->GetImage() && table->GetImage()->enabled);
  }
}

}  // namespace vornix
