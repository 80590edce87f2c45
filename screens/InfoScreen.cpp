#include "screens/InfoScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/Game.h"
#include "game/SpinDraw.h"
#include "game/WinRules.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/RoundOdds.h"
#include "game/odds/StreakShare.h"
#include "game/odds/TargetDistribution.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr float kRow = 34;
constexpr float kOddsRow = 56;  // the odds and the streak's odds, one above the other
constexpr float kWidth = 540;
constexpr Color kGrey{0.8f, 0.8f, 0.8f, 1};

struct WinTypeRow {
  int winType;
  const char* name;
  std::array<int, 3> example;  // a line of that type without super symbols, for its pay at bet 1
};

constexpr WinTypeRow kWinTypeRows[] = {
    {1, "Three super symbols", {1, 1, 1}},
    {2, "Sevens", {2, 2, 2}},
    {3, "Triple bars", {3, 3, 3}},
    {4, "Double bars", {4, 4, 4}},
    {5, "Single bars", {5, 5, 5}},
    {6, "Cherries", {6, 6, 6}},
    {7, "Any bars", {3, 4, 5}},
    {8, "Two cherries", {6, 6, 0}},
    {9, "One cherry", {6, 0, 0}},
};

std::string WithSeparator(std::string text, const Game& game) {
  const Culture* culture = game.services().culture;
  if (!culture) return text;
  if (auto dot = text.find('.'); dot != std::string::npos)
    text.replace(dot, 1, culture->ShownDecimalSeparator());
  return text;
}

std::string Grouped(long long value, const Game& game) {
  const Culture* culture = game.services().culture;
  return culture ? culture->FormatN0(value) : std::to_string(value);
}

// A share as a percentage with few decimals, "8.7 %", never broken across lines.
std::string ShortPercent(double fraction, const Game& game, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f\u00a0%%", decimals, 100 * fraction);
  return WithSeparator(buffer, game);
}

// The nodes of one page of the screen, shown one page at a time.
using Page = std::vector<Weak<Node>>;

Node* Heading(Node& popup, const std::string& name, const std::string& text, float y) {
  return Place(popup, Caption(ui::ResourcesOf(popup), name, text, 30, Game::TEXT_COLOR, {kWidth - 40, 44}),
               {0, y});
}

Node* Note(Node& popup, const std::string& name, const std::string& text, float y) {
  return Place(popup, Caption(ui::ResourcesOf(popup), name, text, 22, kGrey, {kWidth - 60, 56}), {0, y});
}

Node* Paragraph(Node& popup, const std::string& name, const std::string& text, float y, float height) {
  return Place(popup,
               ui::CreateLabel(ui::ResourcesOf(popup), name, Game::COMMON_FONT, text, 24, Color::White(),
                               {kWidth - 60, height}, TextAnchor::UpperLeft, 1),
               {0, y - height / 2});
}

// Return to player and hit frequency per bet, outside and inside a lucky streak.
float PlaceReturns(Node& popup, Page& page, const Game& game, float y) {
  page.emplace_back(Heading(popup, "Return Heading", "Return to player", y));
  y -= 40;
  Node& header = PlaceRow(popup, "Return Columns", y);
  page.emplace_back(&header);
  PlaceCell(header, "Bet", "Bet", 22, kGrey, -205, {90, kRow});
  PlaceCell(header, "Return", "Return", 22, kGrey, -85, {140, kRow});
  PlaceCell(header, "Hit", "Hit per machine", 22, kGrey, 65, {150, kRow});
  PlaceCell(header, "Streak Return", "In a streak", 22, kGrey, 195, {120, kRow});
  const math::TargetDistribution normal(math::ThresholdOf(false));
  const math::TargetDistribution lucky(math::ThresholdOf(true));
  for (int bet = 1; bet <= kMaxBet; ++bet) {
    y -= kRow;
    const math::Figures figures = math::ExactFigures(normal, bet, false);
    const math::Figures streak = math::ExactFigures(lucky, bet, true);
    Node& row = PlaceRow(popup, "Return Bet " + std::to_string(bet), y);
    page.emplace_back(&row);
    PlaceCell(row, "Bet", "Bet " + std::to_string(bet), 24, Color::White(), -205, {90, kRow});
    PlaceCell(row, "Return", InfoScreen::PercentText(figures.sixRtp, game), 24, Color::White(), -85,
              {140, kRow});
    PlaceCell(row, "Hit", InfoScreen::PercentText(figures.machineHit, game), 24, Color::White(), 65,
              {150, kRow});
    PlaceCell(row, "Streak Return", InfoScreen::PercentText(streak.sixRtp, game), 24, Color::White(), 195,
              {120, kRow});
  }
  y -= 50;
  page.emplace_back(Note(popup, "Return Note",
                         "Credits paid back per 100 staked, over all six machines, bonus included", y));
  return y - 28;
}

// How often one machine's line shows each win type, and what it pays at bet 1.
float PlaceLineOdds(Node& popup, Page& page, const Game& game, float y) {
  page.emplace_back(Heading(popup, "Odds Heading", "Odds of a line on one machine", y));
  y -= 44;
  Node& header = PlaceRow(popup, "Odds Columns", y);
  page.emplace_back(&header);
  PlaceCell(header, "Line", "Line", 22, kGrey, -140, {220, 44}, TextAnchor::MiddleLeft);
  PlaceCell(header, "Pays", "Pays at bet 1", 22, kGrey, 5, {120, 44});
  PlaceCell(header, "Odds", "Odds", 22, kGrey, 160, {180, 26});
  Place(header,
        game.CreateLabel("Streak Odds", Game::COMMON_FONT, "in a streak", 22, kGrey, {180, 26},
                         TextAnchor::MiddleCenter, 1),
        {160, -13});
  header.Find("Odds")->position.y = 13;
  y -= 6;
  const math::WinTypeOdds normal = math::ExactWinTypeOdds(math::TargetDistribution(math::ThresholdOf(false)));
  const math::WinTypeOdds lucky = math::ExactWinTypeOdds(math::TargetDistribution(math::ThresholdOf(true)));
  for (const WinTypeRow& type : kWinTypeRows) {
    y -= kOddsRow;
    Node& row = PlaceRow(popup, "Odds " + std::to_string(type.winType), y);
    page.emplace_back(&row);
    PlaceCell(row, "Line", type.name, 24, Color::White(), -140, {220, kOddsRow}, TextAnchor::MiddleLeft);
    PlaceCell(row, "Pays", Grouped(EvaluateLine(type.example, 1).win, game), 24, Game::TEXT_COLOR, 5,
              {120, kOddsRow});
    Place(row,
          game.CreateLabel("Odds", Game::COMMON_FONT, InfoScreen::OddsText(normal[type.winType], game), 23,
                           Color::White(), {180, 28}, TextAnchor::MiddleCenter, 1),
          {160, 13});
    Place(row,
          game.CreateLabel("Streak Odds", Game::COMMON_FONT, InfoScreen::OddsText(lucky[type.winType], game),
                           22, kGrey, {180, 26}, TextAnchor::MiddleCenter, 1),
          {160, -14});
  }
  y -= 52;
  page.emplace_back(
      Note(popup, "Odds Note", "A super symbol stands in for any symbol and triples the line's pay", y));
  return y - 28;
}

// Inside a lucky streak: what the spins return and how often they pay, per bet, and the
// share of a long run's spins that fall in a streak.
void PlaceStreaks(Node& popup, Page& page, const Game& game, float y) {
  page.emplace_back(Heading(popup, "Streak Heading", "Inside a lucky streak", y));
  y -= 44;
  Node& header = PlaceRow(popup, "Streak Columns", y);
  page.emplace_back(&header);
  PlaceCell(header, "Bet", "Bet", 22, kGrey, -205, {90, kRow});
  PlaceCell(header, "Return", "Return", 22, kGrey, -85, {140, kRow});
  PlaceCell(header, "Hit", "Spins that pay", 22, kGrey, 65, {150, kRow});
  PlaceCell(header, "Share", "Share", 22, kGrey, 205, {110, kRow});
  const math::TargetDistribution lucky(math::ThresholdOf(true));
  for (int bet = 1; bet <= kMaxBet; ++bet) {
    y -= kRow;
    Node& row = PlaceRow(popup, "Streak Bet " + std::to_string(bet), y);
    page.emplace_back(&row);
    const math::StreakShareFigure& share = math::kStreakShare[bet - 1];
    PlaceCell(row, "Bet", "Bet " + std::to_string(bet), 24, Color::White(), -205, {90, kRow});
    PlaceCell(row, "Return", InfoScreen::PercentText(math::ExactFigures(lucky, bet, true).sixRtp, game), 24,
              Color::White(), -85, {140, kRow});
    PlaceCell(row, "Hit", InfoScreen::PercentText(math::RoundOdds(lucky, bet).Hit(), game), 24,
              Color::White(), 65, {150, kRow});
    PlaceCell(row, "Share", ShortPercent(share.share, game, 1), 24, Color::White(), 205, {110, kRow});
  }
  std::string intervals;
  for (int bet = 1; bet <= kMaxBet; ++bet) {
    const math::StreakShareFigure& share = math::kStreakShare[bet - 1];
    intervals += (bet > 1 ? bet == kMaxBet ? " and " : ", " : "") + ShortPercent(share.low, game, 2) +
                 " to " + ShortPercent(share.high, game, 2);
  }
  const std::string text =
      "A streak starts on your first spin, on any spin that leaves you fewer than 60 credits per bet, "
      "and now and then by chance: one spin in five among your first 50 while you hold fewer than " +
      Grouped(2000, game) + " credits, otherwise one in 200 below " + Grouped(2000, game) +
      " credits, one in " + "250 below " + Grouped(10000, game) +
      " and one in 333 above. It lasts 5 to 9 spins, 7 on average, the first included.\n"
      "Share: how many spins of a long run fall in a streak, for a player at one bet who starts with " +
      Grouped(1000, game) + " credits and takes " + Grouped(1000, game) +
      " free credits whenever a spin is not covered (simulated; 99 % intervals " + intervals + ").";
  page.emplace_back(Paragraph(popup, "Streak Rule", text, y - 30, 330));
  const bool isOn = game.services().comfort.celebrateNetWinsOnly;
  page.emplace_back(Paragraph(popup, "Net Wins",
                              std::string("Wins that are wins (comfort.celebrateNetWinsOnly, now ") +
                                  (isOn ? "on" : "off") +
                                  "): a spin that returns no more than it staked plays no win sound and says "
                                  "\"Returned 6 of 18\" instead of a result word. It pays the same.",
                              y - 370, 130));
}

// Turns the pages: the button shows the next page and says where it leads.
class Pages {
 public:
  static void Build(Node& popup, std::vector<Page> pages, std::vector<std::string> captions, Vec2 position) {
    auto self = std::make_shared<Pages>();
    self->_pages = std::move(pages);
    self->_captions = std::move(captions);
    Node* button = Place(
        popup,
        ui::CreateButton(
            ui::ResourcesOf(popup), "Page", "Images/bt_green", {200, 70}, [self] { self->Turn(); }, "", ""),
        position);
    ButtonCaption(*button, "PageLabel", "", 200);
    self->_caption = button->Find("PageLabel");
    self->Show(0);
  }

 private:
  void Turn() { Show((_shown + 1) % int(_pages.size())); }
  void Show(int index) {
    _shown = index;
    for (int p = 0; p < int(_pages.size()); ++p)
      for (auto& node : _pages[p])
        if (Node* n = node.Get()) n->SetActive(p == index);
    if (Node* caption = _caption.Get()) caption->GetText()->text = _captions[index];
  }

  std::vector<Page> _pages;
  std::vector<std::string> _captions;  // where the button leads from each page
  Weak<Node> _caption;
  int _shown = 0;
};

}  // namespace

std::string InfoScreen::PercentText(long double fraction, const Game& game) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4Lf %%", 100 * fraction);
  return WithSeparator(buffer, game);
}

std::string InfoScreen::OddsText(long double p, const Game& game) {
  if (!(p > 0)) return "never";
  const long double n = 1 / p;
  if (n >= 100) return "1 in " + Grouped(std::llround(n), game);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "1 in %.1Lf", n);
  return WithSeparator(buffer, game);
}

void InfoScreen::Open(Game& game) {
  if (IsBoxOpen(game, "InfoScreen")) return;
  const float height = std::min(900.0f, PopupRoom(game).y);
  const auto [root, popup] = BuildModalFrame(game, "InfoScreen", {kWidth, height});
  if (!root) return;
  float y = height / 2 - 55;
  Place(*popup, Caption(game, "Title", "Game info", 43, Color::White(), {500, 70}), {0, y});
  // Three pages: what the game pays back and how a streak and identical machines work;
  // how often each line comes; what a streak is worth and how much of play it covers.
  std::vector<Page> pages(3);
  const float top = y - 65;
  y = PlaceReturns(*popup, pages[0], game, top);
  const std::string streak =
      "Lucky streak: your first spin, a spin that leaves you fewer than 60 credits per bet, "
      "and now and then any spin start a streak of 5 to 9 spins, in which each reel lands "
      "anywhere on its strip " +
      std::to_string(kLuckyThreshold) + " % of the time instead of " + std::to_string(kNormalThreshold) +
      " %.";
  pages[0].emplace_back(Paragraph(*popup, "Streak", streak, y - 10, 150));
  pages[0].emplace_back(
      Paragraph(*popup, "Identical",
                "Identical machines: when several machines show the same winning line, each of them pays its "
                "win times the number of those machines.",
                y - 175, 96));
  PlaceLineOdds(*popup, pages[1], game, top);
  PlaceStreaks(*popup, pages[2], game, top);

  const float buttons = -height / 2 + 55;
  PlaceCloseButton(*popup, *root, {-120, buttons});
  Pages::Build(*popup, std::move(pages), {"Odds", "Streaks", "Back"}, {120, buttons});
}

}  // namespace vornix
