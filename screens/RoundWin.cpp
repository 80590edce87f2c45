#include "screens/RoundWin.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Game.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/BigWinCelebration.h"
#include "screens/ScreenParts.h"
#include "screens/WinLayers.h"

namespace vornix {
namespace {

// The highlight's gold, outlined dark so it reads over the white reels.
constexpr Color kWinGold{1, 0.835f, 0.29f, 1};
constexpr Color kWinOutline{0.23f, 0.08f, 0, 1};
// One colour per identical group, in the order the groups are listed.
constexpr Color kGroupColors[] = {{0.85f, 0.6f, 0.08f, 1}, {0, 0.6f, 0.72f, 1}, {0.8f, 0.1f, 0.5f, 1}};
constexpr Color kPlateColor{0.06f, 0.02f, 0.12f, 0.72f};

// Where machine m's payline is on the panel box, as the play screen lays it out.
Vec2 MachineCentre(int m) {
  const int column = m % 2, row = m / 2;
  return {-154.0f + 306.0f * float(column), 170.0f * float(row) - 170.0f};
}

void AddMachineWin(Game& game, Node& box, int m) {
  const long long amount = game._machineWin[m];
  auto label =
      game.CreateLabel("Machine Win", Game::NUMBER_FONT, "+" + game.services().culture->FormatN0(amount), 50,
                       kWinGold, {280, 70}, TextAnchor::MiddleCenter, 1);
  Outline& outline = label->AddOutline();
  outline.effectColor = kWinOutline;
  outline.effectDistance = {2.5f, -2.5f};
  Node& at = *Place(box, std::move(label), MachineCentre(m));
  auto plate =
      game.CreateImage("Machine Win Plate", "Images/result_plate", {220, 86}, kPlateColor, ImageType::Sliced);
  plate->GetImage()->raycastTarget = false;
  plate->drawsUnderParent = true;
  at.InsertChild(0, std::move(plate));
  at.AddComponent<AfterResultFade>(game, m, game.motion());
}

void AddBadge(Game& game, Node& box, int m, size_t group, size_t machines) {
  auto badge = game.CreateImage("Identical Badge", "Images/badge_pill", {0, 0},
                                kGroupColors[group % std::size(kGroupColors)], ImageType::Simple);
  badge->GetImage()->raycastTarget = false;
  Text& text = badge->AddText();
  text.font = game.resources().LoadFont(Game::COMMON_FONT);
  text.text = "\u00d7" + game.services().culture->FormatN0(static_cast<long long>(machines));
  text.fontSize = text.bestFitMaxSize = 26;
  text.bestFit = true;
  text.color = Color::White();
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  Node& at = *Place(box, std::move(badge), MachineCentre(m) + Vec2{-108, 60});
  at.AddComponent<AfterResultFade>(game, m, game.motion());
}

// Behind the result word, under its own picture: the word's node, place, size and
// timing stay as they are, and the plate pops in and leaves with it.
void AddResultPlate(Node& word) {
  for (const auto& child : word.Children())
    if (child->name == "Result Plate") return;
  auto plate = ui::CreateImage(ui::ResourcesOf(word), "Result Plate", "Images/result_plate",
                               word.size + Vec2{40, 20}, kPlateColor, ImageType::Sliced);
  plate->GetImage()->raycastTarget = false;
  plate->drawsUnderParent = true;
  word.InsertChild(0, std::move(plate));
}

}  // namespace

void ShowRoundWin(Game& game) {
  if (game._win <= 0) return;
  if (Node* word = game.show.Get()) AddResultPlate(*word);
  if (Node* box = game.panelBox.Get()) {
    for (int m = 0; m < Game::MACHINE && m < int(game._machineWin.size()); ++m)
      if (game._machineWin[m] > 0) AddMachineWin(game, *box, m);
    for (size_t g = 0; g < game._identicals.size(); ++g)
      for (int m : game._identicals[g]) AddBadge(game, *box, m, g, game._identicals[g].size());
  }
  const long long stake = static_cast<long long>(game._bet) * Game::MACHINE;
  const WinTier tier = game.services().celebration.TierOf(game._win, stake);
  if (tier != WinTier::None) BigWinCelebration::Start(game, tier);
}

void AfterResultFade::OnStart() {
  _startY = node().position.y;
  if (const Image* image = node().GetImage()) _imageAlpha = image->color.a;
  if (const Text* text = node().GetText()) _textAlpha = text->color.a;
  for (const auto& child : node().Children())
    if (const Image* plate = child->GetImage()) _plateAlpha = plate->color.a;
}

void AfterResultFade::OnFrame() {
  // The next spin has set its reels going: this round's amounts are over.
  const auto& status = _game._machineStatus;
  if (std::any_of(status.begin(), status.end(), [](int s) { return s == 1; })) {
    Destroy(&node());
    return;
  }
  // A big win's title and amount lie over the machines while it celebrates: the
  // machines' own amounts wait under it, and hold and fade once it has gone.
  if (const Node* layer = world().Find(kBigWinRoot); layer && !layer->Children().empty()) return;
  _timer += world().time.frameDuration;
  if (_timer <= kHoldSeconds) return;
  const float u = std::min((_timer - kHoldSeconds) / kFadeSeconds, 1.0f);
  if (u >= 1) {
    Destroy(&node());
    return;
  }
  if (_motion == Motion::Full) node().position.y = _startY + kRise * (1 - (1 - u) * (1 - u));
  if (Image* image = node().GetImage()) image->color.a = _imageAlpha * (1 - u);
  if (Text* text = node().GetText()) text->color.a = _textAlpha * (1 - u);
  for (const auto& child : node().Children())
    if (Image* plate = child->GetImage()) plate->color.a = _plateAlpha * (1 - u);
}

nlohmann::json AfterResultFade::Describe() const {
  return {{"machine", _machine}, {"timer", _timer}};
}

}  // namespace vornix
