#include "screens/PlayScreen.h"

#include <string>

#include "game/Game.h"
#include "game/ScreenLayout.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "reels/Blink.h"
#include "reels/Effect.h"
#include "reels/Number.h"
#include "reels/Reel.h"
#include "screens/BannerShade.h"
#include "screens/CabinetArt.h"
#include "screens/ReadyBadge.h"
#include "screens/ScreenParts.h"
#include "screens/SessionNetLine.h"

namespace vornix {
namespace {

constexpr Color kBoxColor{0.02745098f, 0.58431375f, 0.8627451f, 1};
constexpr Color kNumberRed{1, 0, 0, 1};
constexpr Color kNumberOutline{0.5882353f, 0, 0, 1};

std::unique_ptr<Node> NumberLabel(const Game& game, const std::string& name, const std::string& text,
                                  Vec2 size, TextAnchor anchor) {
  auto label = game.CreateLabel(name, Game::NUMBER_FONT, text, 45, kNumberRed, size, anchor, 1);
  label->AddOutline().effectColor = kNumberOutline;
  return label;
}

std::unique_ptr<Node> ShadowLabel(const Game& game, const std::string& name, const std::string& digits,
                                  Vec2 size, TextAnchor anchor) {
  return game.CreateLabel(name, Game::NUMBER_FONT, digits, 45, Game::SHADOW_COLOR, size, anchor, 1);
}

std::unique_ptr<Node> WordLabel(const Game& game, const std::string& name, const std::string& text) {
  return game.CreateLabel(name, Game::COMMON_FONT, text, 25, Color::White(), {200, 100},
                          TextAnchor::MiddleCenter, 1);
}

}  // namespace

void PlayScreen::Build() {
  Game& game = _game;
  World& world = game.world();
  auto machinePicture = world.resources().LoadPicture("Images/bg");
  const int H = machinePicture ? int(machinePicture->nativeSize.y) / 2 : 0;
  const BoxLayout layout = LayOutBoxes(game.Metrics(), float(H));
  const float S = layout.S;
  const Vec2 WIN_SIZE = game.WIN_SIZE, SAFE_SIZE = game.SAFE_SIZE, SAFE_POSITION = game.SAFE_POSITION;

  // 1. Background and header.
  Node& bg =
      *Place(*game.gameView, game.CreateImage("BG", "Images/pattern", WIN_SIZE, ImageType::Tiled), {0, 0});
  const float machineWidth = machinePicture ? machinePicture->nativeSize.x : 0;
  Node& machine = *Place(
      bg, game.CreateImage("Machine", machinePicture, {machineWidth, S}, Color::White(), ImageType::Sliced),
      {0, S * 0.5f - WIN_SIZE.y * 0.5f});
  machine.AddComponent<CabinetArt>(game, machine, layout.top);
  Place(bg,
        game.CreateButton(
            "Setting", "Images/bt_setting", {0, 0},
            [&game] {
              game.PlaySound(game.buttonSound, 1, 0);
              game.ShowSettings();
            },
            "", ""),
        SAFE_POSITION + SAFE_SIZE * 0.5f - Vec2{40, 40});
  Node& box =
      *Place(bg, game.CreateImage("Box", "Images/box", {620, kPanelBoxHeight}, kBoxColor, ImageType::Sliced),
             layout.panelBox.xy());
  game.panelBox = &box;
  BuildMachines(box);

  // 3. The stat box: bet, winnings and credits.
  Node& stat = *Place(bg, std::make_unique<Node>("Stat Box"), layout.statBox.xy());
  game.statBox = &stat;
  BuildStatBox(stat);

  // 4. The button box.
  Node& buttons = *Place(bg, std::make_unique<Node>("Button Box"), layout.buttonBox.xy());
  game.buttonBox = &buttons;
  BuildButtonBox(buttons);

  // 5. The pay table and its toggle.
  Node& table = *Place(bg, game.CreateImage("Pay Table", "Images/paytable", {0, 0}, ImageType::Simple),
                       {0, layout.top - 480});
  table.GetImage()->enabled = false;
  game.payTable = &table;
  // Boxes opened later dim the banner as they dim the rest of the screen.
  if (Node* cover = game.coverView.Get()) cover->AddComponent<BannerShade>();
  game.upDown = Place(bg,
                      game.CreateButton(
                          "UpDown", "Images/bt_down", {0, 0}, [&game] { game.OnPayTable(); }, "", ""),
                      {250, layout.top - 275});
  SessionNetLine::Build(game, bg, layout);
}

// 2. The six machines: 0 and 1 at the bottom, 4 and 5 at the top.
void PlayScreen::BuildMachines(Node& box) {
  Game& game = _game;
  game._covers.clear();
  for (int m = 0; m < Game::MACHINE; ++m) {
    const int c = m % 2, r = m / 2;
    const float x0 = -154.0f + 306.0f * float(c);
    const float y0 = 170.0f * float(r) - 170.0f;
    game._reels[m].clear();
    for (int j = 0; j < Game::REEL_COUNT; ++j) {
      Node& panel = *Place(box, game.CreateImage("Panel", "Images/reel", {0, 0}, ImageType::Simple),
                           {x0 - 97 + 97 * float(j), y0});
      panel.AddMask();
      panel.scale = {0.75f, 0.75f, 0.75f};
      auto reelNode = std::make_unique<Node>("Reel_" + std::to_string(m) + "_" + std::to_string(j));
      reelNode->size = {200, 200};
      Node& reelAt = *Place(panel, std::move(reelNode), {0, 0});
      Reel& reel = reelAt.AddComponent<Reel>(game.motion());
      reel.InitReel(m, j, game.REEL[j], game._reelIndex[m][j]);
      reel.SetCallback([&game](int machine, int gap, int index) { game.OnReelBroken(machine, gap, index); },
                       [&game](int machine, int index) { game.OnReelStopped(machine, index); });
      game._reels[m].emplace_back(&reel);
    }
    for (int k = 0; k < Game::REEL_COUNT; ++k) {
      Node& cover = *Place(box,
                           game.CreateImage("ReelCover_" + std::to_string(m) + "_" + std::to_string(k),
                                            "Images/reel_cover", {0, 0}, ImageType::Simple),
                           {x0 - 97 + 97 * float(k), y0});
      cover.scale = {0.52f, 0.52f, 0.52f};
    }
    Node& machineCover = *Place(box, std::make_unique<Node>("MachineCover_" + std::to_string(m)), {x0, y0});
    game._covers.emplace_back(&machineCover.AddComponent<Effect>(game.motion()));
    game._playlines[m].clear();
    Node& line = *Place(box, game.CreateImage("Line0", "Images/line_0", {0, 0}, ImageType::Simple), {x0, y0});
    game._playlines[m].emplace_back(&line);
  }
}

void PlayScreen::BuildStatBox(Node& stat) {
  Game& game = _game;
  const Culture& culture = *game.services().culture;

  Node& betBg =
      *Place(stat, game.CreateImage("Bet BG", "Images/number_bg", {58, 55}, ImageType::Sliced), {215, -12});
  Place(betBg, ShadowLabel(game, "Bet Shadow", "8", {40, 100}, TextAnchor::MiddleCenter), {0, 5});
  game.betNumber =
      Place(betBg,
            NumberLabel(game, "Bet Number", culture.FormatN0(game._bet), {40, 100}, TextAnchor::MiddleCenter),
            {0, 5});
  Place(betBg, WordLabel(game, "Bet Label", "BET"), {0, 40});
  std::string multiplier = "x";  // appended: GCC 12 warns (-Wrestrict) on "x" + a temporary
  multiplier += std::to_string(Game::MACHINE);
  Place(betBg,
        game.CreateLabel("Bet Multiplier", Game::COMMON_FONT, multiplier, 40, Color::White(), {200, 100},
                         TextAnchor::MiddleCenter, 1),
        {55, 0});

  Node& winBg =
      *Place(stat, game.CreateImage("Win", "Images/number_bg", {151, 55}, ImageType::Sliced), {80, -12});
  Place(winBg, ShadowLabel(game, "Winnings Shadow", "88,888", {120, 100}, TextAnchor::MiddleRight), {0, 5});
  Node& winText = *Place(
      winBg,
      NumberLabel(game, "Winnings Number", culture.FormatN0(game._win), {120, 100}, TextAnchor::MiddleRight),
      {0, 5});
  Number& win = winText.AddComponent<Number>(culture);
  win.SetNumber(game._win);
  game.winNumber = &win;
  Place(winBg, WordLabel(game, "Winnings Label", "WINNINGS"), {0, 40});

  Node& creditBg = *Place(
      stat, game.CreateImage("Credits BG", "Images/number_bg", {253, 55}, ImageType::Sliced), {-150, -12});
  Place(creditBg, ShadowLabel(game, "Credits Shadow", "888,888,888", {210, 100}, TextAnchor::MiddleRight),
        {0, 5});
  Node& creditText =
      *Place(creditBg, NumberLabel(game, "Credits Number", "", {210, 100}, TextAnchor::MiddleRight), {0, 5});
  Number& credit = creditText.AddComponent<Number>(culture);
  credit.SetNumber(game._credit);
  credit.SetAudio([&game] { game.PlaySound(game.creditSound, 0.5f, 0); });
  game.creditNumber = &credit;
  Place(creditBg, WordLabel(game, "Credits Label", "CREDITS"), {0, 40});
}

void PlayScreen::BuildButtonBox(Node& buttons) {
  Game& game = _game;
  struct GameButton {
    const char* name;
    const char* picture;
    const char* pressed;
    void (Game::*handler)();
    float x;
  };
  static const GameButton kButtons[] = {
      {"Spin Button", "Images/bt_spin", "Images/bt_spin_on", &Game::StartSpin, 220},
      {"Max Bet Button", "Images/bt_betmax", "Images/bt_betmax_on", &Game::OnMaxBet, 100},
      {"Bet Button", "Images/bt_betone", "Images/bt_betone_on", &Game::OnBetOne, -10},
      {"Leaderboard Button", "Images/bt_leader", "Images/bt_leader_on", &Game::OnLeaderBoard, -120},
      {"Free Credits  Button", "Images/bt_free", "Images/bt_free_on", &Game::OnFreeCredits, -230},
  };
  Node* freeButton = nullptr;
  for (const auto& b : kButtons) {
    auto handler = b.handler;
    freeButton = Place(buttons,
                       game.CreateButton(
                           b.name, b.picture, {0, 0}, [&game, handler] { (game.*handler)(); }, b.pressed, ""),
                       {b.x, 0});
  }
  Blink& blink = freeButton->AddComponent<Blink>(game.motion());
  blink.StartBlink("Images/bt_free_fire");
  game.freeCreditBlink = &blink;
  ReadyBadge::AddTo(*freeButton, game, *game.services().clock);
}

void PlayScreen::TogglePayTable() {
  Game& game = _game;
  if (game.isSpinning) return;
  game.PlaySound(game.buttonSound, 1, 0);
  Node* table = game.payTable.Get();
  Node* toggle = game.upDown.Get();
  if (!table || !toggle) return;
  Image& image = *table->GetImage();
  image.enabled = !image.enabled;
  toggle->GetImage()->sprite =
      game.resources().LoadPicture(image.enabled ? "Images/bt_up" : "Images/bt_down");
}

}  // namespace vornix
