// The play screen, built once at start-up: header, six machines in the panel box,
// the stat box with bet, winnings and credits, the button box, and the pay table.
#include <string>

#include "game/Game.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "reels/Blink.h"
#include "reels/Effect.h"
#include "reels/Number.h"
#include "reels/Reel.h"

namespace vornix {
namespace {

constexpr Color kBoxColor{0.02745098f, 0.58431375f, 0.8627451f, 1};
constexpr Color kNumberRed{1, 0, 0, 1};
constexpr Color kNumberOutline{0.5882353f, 0, 0, 1};

// The parent takes ownership; the returned pointer is for further set-up and does not own the
// node.
Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

std::unique_ptr<Node> NumberLabel(const std::string& name, const std::string& text, Vec2 size,
                                  TextAnchor anchor) {
  auto label = Game::CreateLabel(name, Game::NUMBER_FONT, text, 45, kNumberRed, size, anchor, 1);
  label->AddOutline().effectColor = kNumberOutline;
  return label;
}

// Unlit digits behind a number. Callers give it the same size, anchor and position as the
// NumberLabel it belongs to, and place it first; changing one of the two alone would shift the
// digits apart.
std::unique_ptr<Node> ShadowLabel(const std::string& name, const std::string& digits, Vec2 size,
                                  TextAnchor anchor) {
  return Game::CreateLabel(name, Game::NUMBER_FONT, digits, 45, Game::SHADOW_COLOR, size, anchor, 1);
}

std::unique_ptr<Node> WordLabel(const std::string& name, const std::string& text) {
  return Game::CreateLabel(name, Game::COMMON_FONT, text, 25, Color::White(), {200, 100},
                           TextAnchor::MiddleCenter, 1);
}

}  // namespace

void Game::InitGameView() {
  World& world = CurrentWorld();
  auto machinePicture = world.resources().LoadPicture("Images/bg");
  // Half the picture's height, cut to a whole number: 1001 gives 500. A missing picture gives 0,
  // and the layout goes on with that.
  const int H = machinePicture ? int(machinePicture->nativeSize.y) / 2 : 0;
  // The machine's top edge lies at SAFE_POSITION.y + H, measured from the screen's centre. Adding
  // half the screen height makes S the distance from the screen's bottom to that edge, which is
  // the height the machine picture is stretched to.
  const float S = WIN_SIZE.y * 0.5f + SAFE_POSITION.y + float(H);
  // The height left over after the header (290), the banner, the unsafe strip at the bottom, the
  // panel box (510), the stat box (90) and the button box (93), split into four equal gaps. With a
  // screen and safe area both 1136 high and centred, H 568 and a banner of 100, S is 1136 and l is
  // 53 / 4 = 13.25.
  const float l =
      (S - 290 - BANNER_HEIGHT - (WIN_SIZE.y * 0.5f + SAFE_POSITION.y - SAFE_SIZE.y * 0.5f) - 510 - 90 - 93) *
      0.25f;
  // The line just below the header, from which the three boxes are stacked downwards. Each centre
  // is Y0 less the gaps and boxes above it and half its own height. In the example above Y0 is 278
  // and the panel box's centre is 278 - 13.25 - 255 = 9.75. A changed box height has to be changed
  // in l and in each box below it.
  const float Y0 = SAFE_POSITION.y + float(H) - 290;

  // 1. Background and header.
  Node& bg = *Place(*gameView, CreateImage("BG", "Images/pattern", WIN_SIZE, ImageType::Tiled), {0, 0});
  const float machineWidth = machinePicture ? machinePicture->nativeSize.x : 0;
  Place(bg, CreateImage("Machine", machinePicture, {machineWidth, S}, Color::White(), ImageType::Sliced),
        {0, S * 0.5f - WIN_SIZE.y * 0.5f});
  Place(bg,
        CreateButton(
            "Setting", "Images/bt_setting", {0, 0},
            [this] {
              PlaySound(buttonSound, 1, 0);
              ShowSettings();
            },
            "", ""),
        SAFE_POSITION + SAFE_SIZE * 0.5f - Vec2{40, 40});
  Node& box = *Place(bg, CreateImage("Box", "Images/box", {620, 510}, kBoxColor, ImageType::Sliced),
                     {-1, Y0 - l - 255});
  panelBox = &box;

  // 2. The six machines: 0 and 1 at the bottom, 4 and 5 at the top.
  _covers.clear();
  // Column is m % 2 and row is m / 2, counted from the bottom left. Machine 5 has c 1 and r 2, so
  // its centre is (152, 170); machine 0 is at (-154, -170). Reels stand 97 apart, with reel 1 on
  // the machine's centre.
  for (int m = 0; m < MACHINE; ++m) {
    const int c = m % 2, r = m / 2;
    const float x0 = -154.0f + 306.0f * float(c);
    const float y0 = 170.0f * float(r) - 170.0f;
    // Emptied first because position j in the list must be reel j of this machine.
    _reels[m].clear();
    for (int j = 0; j < REEL_COUNT; ++j) {
      Node& panel = *Place(box, CreateImage("Panel", "Images/reel", {0, 0}, ImageType::Simple),
                           {x0 - 97 + 97 * float(j), y0});
      // The mask is on the panel and the reel is its child, so the reel shows only within the
      // panel's picture.
      panel.AddMask();
      panel.scale = {0.75f, 0.75f, 0.75f};
      auto reelNode = std::make_unique<Node>("Reel_" + std::to_string(m) + "_" + std::to_string(j));
      reelNode->size = {200, 200};
      Node& reelAt = *Place(panel, std::move(reelNode), {0, 0});
      Reel& reel = reelAt.AddComponent<Reel>();
      reel.InitReel(m, j, REEL[j], _reelIndex[m][j]);
      // Both callbacks capture the game by pointer, so the game must outlive its reels.
      reel.SetCallback([this](int machine, int gap, int index) { OnReelBroken(machine, gap, index); },
                       [this](int machine, int index) { OnReelStopped(machine, index); });
      _reels[m].emplace_back(&reel);
    }
    // A loop of its own, so that a machine's covers are added to the box after all of its reel
    // panels.
    for (int k = 0; k < REEL_COUNT; ++k) {
      Node& cover = *Place(box,
                           CreateImage("ReelCover_" + std::to_string(m) + "_" + std::to_string(k),
                                       "Images/reel_cover", {0, 0}, ImageType::Simple),
                           {x0 - 97 + 97 * float(k), y0});
      cover.scale = {0.52f, 0.52f, 0.52f};
    }
    Node& machineCover = *Place(box, std::make_unique<Node>("MachineCover_" + std::to_string(m)), {x0, y0});
    // Added once per machine, so index m in _covers belongs to machine m.
    _covers.emplace_back(&machineCover.AddComponent<Effect>());
    _playlines[m].clear();
    Node& line = *Place(box, CreateImage("Line0", "Images/line_0", {0, 0}, ImageType::Simple), {x0, y0});
    _playlines[m].emplace_back(&line);
  }

  // 3. The stat box: bet, winnings and credits.
  Node& stat = *Place(bg, std::make_unique<Node>("Stat Box"), {0, Y0 - 2 * l - 510 - 45});
  statBox = &stat;
  const Culture& culture = *_services.culture;

  Node& betBg =
      *Place(stat, CreateImage("Bet BG", "Images/number_bg", {58, 55}, ImageType::Sliced), {215, -12});
  Place(betBg, ShadowLabel("Bet Shadow", "8", {40, 100}, TextAnchor::MiddleCenter), {0, 5});
  // The bet is a plain label formatted here once, unlike winnings and credits, whose Number
  // components take new values through SetNumber.
  betNumber = Place(
      betBg, NumberLabel("Bet Number", culture.FormatN0(_bet), {40, 100}, TextAnchor::MiddleCenter), {0, 5});
  Place(betBg, WordLabel("Bet Label", "BET"), {0, 40});
  Place(betBg,
        CreateLabel("Bet Multiplier", COMMON_FONT, "x" + std::to_string(MACHINE), 40, Color::White(),
                    {200, 100}, TextAnchor::MiddleCenter, 1),
        {55, 0});

  Node& winBg = *Place(stat, CreateImage("Win", "Images/number_bg", {151, 55}, ImageType::Sliced), {80, -12});
  Place(winBg, ShadowLabel("Winnings Shadow", "88,888", {120, 100}, TextAnchor::MiddleRight), {0, 5});
  Node& winText = *Place(
      winBg, NumberLabel("Winnings Number", culture.FormatN0(_win), {120, 100}, TextAnchor::MiddleRight),
      {0, 5});
  Number& win = winText.AddComponent<Number>(culture);
  win.SetNumber(_win);
  winNumber = &win;
  Place(winBg, WordLabel("Winnings Label", "WINNINGS"), {0, 40});

  Node& creditBg =
      *Place(stat, CreateImage("Credits BG", "Images/number_bg", {253, 55}, ImageType::Sliced), {-150, -12});
  Place(creditBg, ShadowLabel("Credits Shadow", "888,888,888", {210, 100}, TextAnchor::MiddleRight), {0, 5});
  Node& creditText =
      *Place(creditBg, NumberLabel("Credits Number", "", {210, 100}, TextAnchor::MiddleRight), {0, 5});
  Number& credit = creditText.AddComponent<Number>(culture);
  credit.SetNumber(_credit);
  // Of the two counters only this one gets a sound, at half volume.
  credit.SetAudio([this] { PlaySound(creditSound, 0.5f, 0); });
  creditNumber = &credit;
  Place(creditBg, WordLabel("Credits Label", "CREDITS"), {0, 40});

  // 4. The button box.
  Node& buttons = *Place(bg, std::make_unique<Node>("Button Box"), {0, Y0 - 3 * l - 510 - 90 - 46.5f});
  buttonBox = &buttons;
  // Handlers are member function pointers, so the table can be static and hold no pointer to a
  // particular game.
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
  // After the loop freeButton is the last button placed, and the glow is attached to it. The
  // free-credits entry must therefore stay last in the table.
  for (const auto& b : kButtons) {
    auto handler = b.handler;
    freeButton = Place(buttons,
                       CreateButton(
                           b.name, b.picture, {0, 0}, [this, handler] { (this->*handler)(); }, b.pressed, ""),
                       {b.x, 0});
  }
  Blink& blink = freeButton->AddComponent<Blink>();
  blink.StartBlink("Images/bt_free_fire");
  // The free-credits panel pauses and resumes this glow through the handle as bonuses are
  // collected and come due.
  freeCreditBlink = &blink;

  // 5. The pay table and its toggle.
  Node& table = *Place(bg, CreateImage("Pay Table", "Images/paytable", {0, 0}, ImageType::Simple),
                       {0, SAFE_POSITION.y + float(H) - 480});
  // Hides the picture but keeps the node, so OnPayTable can show it again without building it.
  table.GetImage()->enabled = false;
  payTable = &table;
  upDown = Place(bg,
                 CreateButton(
                     "UpDown", "Images/bt_down", {0, 0}, [this] { OnPayTable(); }, "", ""),
                 {250, SAFE_POSITION.y + float(H) - 275});
}

// The table's own `enabled` is the only record of whether it is open. The first press turns it on
// and gives the toggle "Images/bt_up"; the next turns it off and restores "Images/bt_down".
// Presses during a spin are ignored, without a sound.
void Game::OnPayTable() {
  if (isSpinning) return;
  PlaySound(buttonSound, 1, 0);
  Node* table = payTable.Get();
  Node* toggle = upDown.Get();
  if (!table || !toggle) return;
  Image& image = *table->GetImage();
  image.enabled = !image.enabled;
  toggle->GetImage()->sprite =
      CurrentWorld().resources().LoadPicture(image.enabled ? "Images/bt_up" : "Images/bt_down");
}

}  // namespace vornix
