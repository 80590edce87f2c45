#include "screens/HistoryScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "game/Game.h"
#include "game/statistics/SpinHistory.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr float kWidth = 600;
constexpr float kRowHeight = 106;
constexpr int kFont = 23;  // 12 sp and more on every phone
constexpr Color kGrey{0.8f, 0.8f, 0.8f, 1};
constexpr Color kReelWhite{0.992f, 0.988f, 0.969f, 1};
constexpr Vec2 kSymbol{26.4f, 19.2f};  // a symbol (110 × 80) at 0.24 of its size

// One row's nodes, filled again for every page.
struct RowSlot {
  Weak<Node> row, time, net, detail;
  std::array<std::array<Weak<Node>, 3>, 6> symbols;
};

struct Pages {
  const Game& game;
  const SpinHistory& history;
  int page = 0;
  std::vector<RowSlot> slots;
  Weak<Node> pageText, newer, older;

  int PerPage() const { return std::max(1, (int)slots.size()); }
  int PageCount() const {
    const int shown = (int)history.Newest().size();
    return std::max(1, (shown + PerPage() - 1) / PerPage());
  }
  void Show();
};

std::string Amount(std::int64_t value, const Game& game) {
  const Culture* culture = game.services().culture;
  return culture ? culture->FormatN0(value) : std::to_string(value);
}

std::string Signed(std::int64_t value, const Game& game) {
  return value > 0 ? "+" + Amount(value, game) : Amount(value, game);
}

std::string LocalTime(std::int64_t localSeconds, const Game& game) {
  const Culture* culture = game.services().culture;
  // The local wall time is kept as a time point shifted by the zone, which the
  // culture writes as it is.
  const Culture::TimePoint at{std::chrono::seconds(localSeconds)};
  return culture ? culture->FormatGeneralDateTime(at) : std::to_string(localSeconds);
}

void SetText(const Weak<Node>& node, const std::string& text) {
  if (Node* at = node.Get())
    if (Text* t = at->GetText()) t->text = text;
}

void Pages::Show() {
  const auto& newest = history.Newest();
  Resources& resources = game.resources();
  for (int i = 0; i < (int)slots.size(); ++i) {
    const RowSlot& slot = slots[i];
    const int index = page * PerPage() + i;
    Node* row = slot.row.Get();
    if (!row) continue;
    row->SetActive(index < (int)newest.size());
    if (!row->activeSelf()) continue;
    const HistoryEntry& e = newest[index];
    SetText(slot.time, LocalTime(e.localSeconds, game));
    SetText(slot.net, "net " + Signed(e.Net(), game));
    SetText(slot.detail, "Bet " + std::to_string(e.bet) + " · staked " + Amount(e.stake, game) +
                             " · returned " + Amount(e.won, game));
    for (int m = 0; m < 6; ++m)
      for (int r = 0; r < 3; ++r)
        if (Node* symbol = slot.symbols[m][r].Get())
          symbol->GetImage()->sprite = resources.LoadPicture("Images/item_" + std::to_string(e.lines[m][r]));
  }
  SetText(pageText, newest.empty()
                        ? "No spins yet"
                        : "Page " + std::to_string(page + 1) + " of " + std::to_string(PageCount()));
  if (Node* at = newer.Get()) at->SetActive(page > 0);
  if (Node* at = older.Get()) at->SetActive(page + 1 < PageCount());
}

// A one-line text of a row, `size` wide, its anchor point at (x, y) of the row.
Weak<Node> Cell(Node& row, const std::string& name, int fontSize, Color color, Vec2 at, float width,
                TextAnchor anchor) {
  return Place(row,
               ui::CreateLabel(ui::ResourcesOf(row), name, Game::COMMON_FONT, "", fontSize, color,
                               {width, 34}, anchor, 1),
               at);
}

RowSlot BuildRow(Node& popup, int i, float y) {
  RowSlot slot;
  Node& row = PlaceRow(popup, "Row " + std::to_string(i), y);
  slot.row = &row;
  slot.time = Cell(row, "Time", kFont, Color::White(), {-110, 34}, 340, TextAnchor::MiddleLeft);
  slot.net = Cell(row, "Net", kFont, Game::TEXT_COLOR, {190, 34}, 180, TextAnchor::MiddleRight);
  slot.detail = Cell(row, "Detail", kFont, kGrey, {0, 2}, 560, TextAnchor::MiddleLeft);
  // Each machine's payline as a small reel window.
  for (int m = 0; m < 6; ++m) {
    Node* window = Place(row,
                         ui::CreateImage(ui::ResourcesOf(row), "Machine " + std::to_string(m + 1), "",
                                         {3 * kSymbol.x + 6, kSymbol.y + 6}, kReelWhite, ImageType::Simple),
                         {-232.5f + m * 93, -32});
    window->GetImage()->raycastTarget = false;
    for (int r = 0; r < 3; ++r) {
      Node* symbol = Place(
          *window,
          ui::CreateImage(ui::ResourcesOf(*window), "Symbol", "", kSymbol, Color::White(), ImageType::Simple),
          {(r - 1) * kSymbol.x, 0});
      symbol->GetImage()->raycastTarget = false;
      slot.symbols[m][r] = symbol;
    }
  }
  return slot;
}

}  // namespace

void HistoryScreen::Open(Game& game) {
  const SpinHistory* history = game.services().history;
  if (!history || IsBoxOpen(game, "HistoryScreen")) return;
  const float height = std::min(1000.0f, game.SAFE_SIZE.y - game.BANNER_HEIGHT - 20);
  const auto [root, popup] = BuildModalFrame(game, "HistoryScreen", {kWidth, height});
  if (!root) return;
  float y = height / 2 - 50;
  Place(*popup, Caption(game, "Title", "Spin history", 43, Color::White(), {500, 70}), {0, y});
  auto pages = std::make_shared<Pages>(Pages{game, *history});
  y -= 50;
  pages->pageText = Place(*popup, Caption(game, "Page", "", kFont, kGrey, {300, 34}), {0, y});
  y -= 20;
  // As many rows as the height holds between the title and the buttons.
  const int rows = std::clamp(int((y - (-height / 2 + 175)) / kRowHeight), 1, kRowsPerPage);
  for (int i = 0; i < rows; ++i) pages->slots.push_back(BuildRow(*popup, i, y - kRowHeight * (i + 0.5f)));

  const float buttons = -height / 2 + 140;
  Node* newer = Place(*popup,
                      game.CreateButton(
                          "Newer", "Images/bt_blue", {200, 70},
                          [pages] {
                            if (pages->page > 0) --pages->page;
                            pages->Show();
                          },
                          "", ""),
                      {-110, buttons});
  ButtonCaption(*newer, "NewerLabel", "Newer", 200);
  Node* older = Place(*popup,
                      game.CreateButton(
                          "Older", "Images/bt_blue", {200, 70},
                          [pages] {
                            if (pages->page + 1 < pages->PageCount()) ++pages->page;
                            pages->Show();
                          },
                          "", ""),
                      {110, buttons});
  ButtonCaption(*older, "OlderLabel", "Older", 200);
  pages->newer = newer;
  pages->older = older;
  pages->Show();
  PlaceCloseButton(*popup, *root, {0, -height / 2 + 55});
}

}  // namespace vornix
