/*
 * Shows one celebration per win as a component on its own node, which Start puts in an emptied
 * layer. The constructor fixes the win and the credit before it, OnCreate builds the pictures and
 * launches the first coins, and OnFrame then updates the amount, adds falling coins and destroys
 * the node at the end. The amount is read from the credit counter through Shown, and the moment it
 * reaches the win decides how long the rest stays.
 */
#include "screens/BigWinCelebration.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Particles.h"
#include "platform/engine/World.h"
#include "reels/Number.h"
#include "screens/Coins.h"
#include "screens/ScreenParts.h"
#include "screens/WinLayers.h"

namespace vornix {
namespace {

constexpr Color kAmountGold{1, 0.835f, 0.29f, 1};
constexpr Color kAmountOutline{0.23f, 0.08f, 0, 1};
constexpr Color kPlateColor{0.06f, 0.02f, 0.12f, 0.7f};
constexpr float kRainPerSecond = 3;
constexpr float kCoinSizes[] = {0.75f, 1, 1.25f};

const char* TitlePicture(WinTier tier) {
  switch (tier) {
    case WinTier::Huge:
      return "Images/txt_huge_win";
    case WinTier::Mega:
      return "Images/txt_mega_win";
    default:
      return "Images/txt_big_win";
  }
}

std::unique_ptr<Node> UntouchedPicture(const Game& game, const std::string& name, const std::string& file,
                                       Color color) {
  auto node = game.CreateImage(name, file, {0, 0}, color, ImageType::Simple);
  node->GetImage()->raycastTarget = false;
  return node;
}

}  // namespace

void BigWinCelebration::Start(Game& game, WinTier tier) {
  Node& layer = LayerRoot(game.world(), kBigWinRoot);
  layer.DestroyChildren();
  auto node = std::make_unique<Node>("Celebration");
  layer.AddChild(std::move(node))->AddComponent<BigWinCelebration>(game, tier);
}

// The credit must already include the win: 1,500 with a win of 500 gives a starting credit of
// 1,000, the zero point for Shown.
BigWinCelebration::BigWinCelebration(const Game& game, WinTier tier)
    : _game(game),
      _tier(tier),
      _win(game._win),
      _creditBefore(game._credit - game._win),
      _reduced(game.motion() == Motion::Reduced) {}

void BigWinCelebration::OnCreate() {
  // Presses made before this point are part of the baseline, so they don't end the celebration.
  _presses = world().input.PressCount();
  Build();
  if (!_reduced) Burst();
}

void BigWinCelebration::Build() {
  // Everything is set once and stays: a picture whose tint or size changes from frame
  // to frame is drawn anew, with all that lies under it, every frame.
  Node& root = node();
  if (const Node* box = _game.panelBox.Get()) _centreY = box->WorldPosition().y;
  if (!_reduced) {
    // Behind the title and the amount, so coins burst from the title and rain past it.
    Node& coins = *Place(root, std::make_unique<Node>("Coins"), {0, 0});
    // The seed depends on the spin count alone, so the same count repeats the same coins. The
    // unsigned product wraps, and as the factor is odd, different 32-bit counts give different
    // seeds.
    auto& effect = coins.AddComponent<ParticleEffect>(kCoins, CoinLook(world().resources(), {36, 36}),
                                                      std::uint32_t(_game._spinCount) * 2654435761u + 17u);
    effect.gravity = {0, -1300};
    _coins = &effect;
  }
  Place(root, UntouchedPicture(_game, "Title", TitlePicture(_tier), Color::White()), {0, _centreY + 210});
  auto amount = _game.CreateLabel("Amount", Game::NUMBER_FONT, "", 90, kAmountGold, {560, 110},
                                  TextAnchor::MiddleCenter, 1);
  Outline& outline = amount->AddOutline();
  outline.effectColor = kAmountOutline;
  outline.effectDistance = {3, -3};
  // Under the title, above the result word.
  Node& at = *Place(root, std::move(amount), {0, _centreY + 100});
  // A compact plate keeps the gold digits readable over the white reels.
  auto plate =
      _game.CreateImage("Amount Plate", "Images/result_plate", {400, 120}, kPlateColor, ImageType::Sliced);
  plate->GetImage()->raycastTarget = false;
  // The plate is a child of the label so that it moves with it; without this flag it would cover
  // the digits.
  plate->drawsUnderParent = true;
  at.InsertChild(0, std::move(plate));
  at.GetText()->text = _game.services().culture->FormatN0(Shown());
  _amount = &at;
}

// With 1,000 credits before a win of 500, a counter at 1,200 gives 200. The clamp holds the result
// between 0 and the win, which must not be negative. If the counter is gone, the full win counts
// as reached.
long long BigWinCelebration::Shown() const {
  if (_reduced) return _win;
  const Number* credits = _game.creditNumber.Get();
  if (!credits) return _win;
  return std::clamp<long long>(credits->Value() - _creditBefore, 0, _win);
}

// Ten coins leave from around the title. Against a gravity of 1300, a launch at 1000 climbs about
// 385 units and one at 450 about 78. The sizes take turns, so the smallest comes up four times and
// the others three.
void BigWinCelebration::Burst() {
  ParticleEffect* coins = _coins.Get();
  if (!coins) return;
  for (int i = 0; i < 10; ++i) {
    ParticleLaunch launch;
    launch.from = {coins->Uniform(-60, 60), _centreY + 200};
    launch.velocity = {coins->Uniform(-420, 420), coins->Uniform(450, 1000)};
    launch.lifetime = coins->Uniform(1.5f, 2.0f);
    launch.delay = coins->Uniform(0, 0.15f);
    launch.scale = kCoinSizes[i % std::size(kCoinSizes)];
    coins->Emit(launch);
  }
}

void BigWinCelebration::Rain(float dt) {
  ParticleEffect* coins = _coins.Get();
  if (!coins) return;
  // Fractions carry over between frames, so the rate doesn't depend on the frame rate: a frame of
  // 0.5 s adds 1.5, which launches one coin and keeps 0.5.
  _rainDue += dt * kRainPerSecond;
  const float top = _game.WIN_SIZE.y * 0.5f + 40;
  for (; _rainDue >= 1; _rainDue -= 1) {
    ParticleLaunch launch;
    launch.from = {coins->Uniform(-_game.WIN_SIZE.x * 0.5f, _game.WIN_SIZE.x * 0.5f), top};
    launch.velocity = {coins->Uniform(-60, 60), coins->Uniform(-150, -50)};
    launch.lifetime = coins->Uniform(1.4f, 1.8f);
    // Truncation turns 0 to 2.99 into index 0, 1 or 2; an upper bound of 3 could reach past the
    // three sizes.
    launch.scale = kCoinSizes[size_t(coins->Uniform(0, 2.99f))];
    coins->Emit(launch);
  }
}

void BigWinCelebration::OnFrame() {
  World& world = this->world();
  // Any press ends it; the press itself went on to whatever lies under the layer.
  if (world.input.PressCount() != _presses) {
    Destroy(&node());
    return;
  }
  const float dt = world.time.frameDuration;
  _timer += dt;
  const long long shown = Shown();
  if (Node* amount = _amount.Get()) amount->GetText()->text = _game.services().culture->FormatN0(shown);
  // Recorded once, so later changes of the credit counter don't move the end.
  if (shown >= _win && _arrivedAt < 0) _arrivedAt = _timer;
  // An arrival at 0.5 s would end at 2.1 and is raised to 2.5; one at 1.5 s ends at 3.1; one at 3
  // s would end at 4.6 and is cut to 4. Until the arrival the end stands at 4.
  const float end =
      _reduced
          ? kReducedSeconds
          : std::min(kLongestSeconds, std::max(kShortestSeconds,
                                               _arrivedAt < 0 ? kLongestSeconds : _arrivedAt + kHoldSeconds));
  if (_timer >= end) {
    Destroy(&node());
    return;
  }
  // New coins stop 1.2 s before the end, so the last ones have time to fall before the node goes:
  // with an end at 3.1 s, the rain stops at 1.9.
  if (!_reduced && _timer < end - 1.2f) Rain(dt);
}

nlohmann::json BigWinCelebration::Describe() const {
  return {{"title", TierTitle(_tier)}, {"win", _win}, {"shown", Shown()}, {"timer", _timer}};
}

}  // namespace vornix
