#include "screens/InfoScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "game/Game.h"
#include "game/SpinDraw.h"
#include "game/WinRules.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr int kMaxBet = 3;
constexpr float kRow = 32;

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

void Heading(Node& popup, const std::string& name, const std::string& text, float y) {
  Place(popup, Caption(name, text, 30, Game::TEXT_COLOR, {560, 44}), {0, y});
}

void Paragraph(Node& popup, const std::string& name, const std::string& text, float y, float height) {
  Place(popup,
        Game::CreateLabel(name, Game::COMMON_FONT, text, 21, Color::White(), {540, height},
                          TextAnchor::UpperLeft, 1),
        {0, y - height / 2});
}

// Return to player and hit frequency per bet, outside and inside a lucky streak.
float PlaceReturns(Node& popup, const Game& game, float y) {
  Heading(popup, "Return Heading", "Return to player", y);
  y -= 40;
  Node& header = PlaceRow(popup, "Return Columns", y);
  const Color grey{0.8f, 0.8f, 0.8f, 1};
  PlaceCell(header, "Bet", "Bet", 20, grey, -215, {110, kRow});
  PlaceCell(header, "Return", "Return", 20, grey, -75, {150, kRow});
  PlaceCell(header, "Hit", "Hit per machine", 20, grey, 80, {160, kRow});
  PlaceCell(header, "Streak Return", "In a streak", 20, grey, 215, {130, kRow});
  const math::TargetDistribution normal(math::ThresholdOf(false));
  const math::TargetDistribution lucky(math::ThresholdOf(true));
  for (int bet = 1; bet <= kMaxBet; ++bet) {
    y -= kRow;
    const math::Figures figures = math::ExactFigures(normal, bet, false);
    const math::Figures streak = math::ExactFigures(lucky, bet, true);
    Node& row = PlaceRow(popup, "Return Bet " + std::to_string(bet), y);
    PlaceCell(row, "Bet", "Bet " + std::to_string(bet), 24, Color::White(), -215, {110, kRow});
    PlaceCell(row, "Return", InfoScreen::PercentText(figures.sixRtp, game), 24, Color::White(), -75,
              {150, kRow});
    PlaceCell(row, "Hit", InfoScreen::PercentText(figures.machineHit, game), 24, Color::White(), 80,
              {160, kRow});
    PlaceCell(row, "Streak Return", InfoScreen::PercentText(streak.sixRtp, game), 24, Color::White(), 215,
              {130, kRow});
  }
  y -= 30;
  Place(popup,
        Caption("Return Note", "Credits paid back per 100 staked, over all six machines, bonus included", 18,
                grey, {560, 30}),
        {0, y});
  return y;
}

// How often one machine's line shows each win type, and what it pays at bet 1.
float PlaceLineOdds(Node& popup, const Game& game, float y) {
  Heading(popup, "Odds Heading", "Odds of a line on one machine", y);
  y -= 40;
  const Color grey{0.8f, 0.8f, 0.8f, 1};
  Node& header = PlaceRow(popup, "Odds Columns", y);
  PlaceCell(header, "Line", "Line", 20, grey, -180, {200, kRow}, TextAnchor::MiddleLeft);
  PlaceCell(header, "Pays", "Pays at bet 1", 20, grey, -30, {110, kRow});
  PlaceCell(header, "Odds", "Odds", 20, grey, 90, {140, kRow});
  PlaceCell(header, "Streak Odds", "In a streak", 20, grey, 222, {116, kRow});
  const math::WinTypeOdds normal = math::ExactWinTypeOdds(math::TargetDistribution(math::ThresholdOf(false)));
  const math::WinTypeOdds lucky = math::ExactWinTypeOdds(math::TargetDistribution(math::ThresholdOf(true)));
  for (const WinTypeRow& type : kWinTypeRows) {
    y -= kRow;
    Node& row = PlaceRow(popup, "Odds " + std::to_string(type.winType), y);
    PlaceCell(row, "Line", type.name, 23, Color::White(), -180, {200, kRow}, TextAnchor::MiddleLeft);
    PlaceCell(row, "Pays", Grouped(EvaluateLine(type.example, 1).win, game), 23, Game::TEXT_COLOR, -30,
              {110, kRow});
    PlaceCell(row, "Odds", InfoScreen::OddsText(normal[type.winType], game), 19, Color::White(), 90,
              {140, kRow});
    PlaceCell(row, "Streak Odds", InfoScreen::OddsText(lucky[type.winType], game), 19, Color::White(), 222,
              {116, kRow});
  }
  y -= 30;
  Place(popup,
        Caption("Odds Note", "A super symbol stands in for any symbol and triples the line's pay", 18, grey,
                {560, 30}),
        {0, y});
  return y;
}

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
  const float height = std::min(1000.0f, game.SAFE_SIZE.y - game.BANNER_HEIGHT - 20);
  const auto [root, popup] = BuildModalFrame(game, "InfoScreen", {600, height});
  if (!root) return;
  float y = height / 2 - 55;
  Place(*popup, Caption("Title", "Game info", 43, Color::White(), {500, 70}), {0, y});
  y = PlaceReturns(*popup, game, y - 65);
  y = PlaceLineOdds(*popup, game, y - 50);

  const std::string streak =
      "Lucky streak: your first spin, a spin that leaves you fewer than 60 credits per bet, "
      "and now and then any spin start a streak of 5 to 9 spins, in which each reel lands "
      "anywhere on its strip " +
      std::to_string(kLuckyThreshold) + " % of the time instead of " + std::to_string(kNormalThreshold) +
      " %.";
  Paragraph(*popup, "Streak", streak, y - 15, 90);
  Paragraph(*popup, "Identical",
            "Identical machines: when several machines show the same winning line, each of them pays its win "
            "times the number of those machines.",
            y - 115, 60);

  PlaceCloseButton(*popup, *root, {0, -height / 2 + 55});
}

}  // namespace vornix
