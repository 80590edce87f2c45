/*
 * Shows the session's and the all-time totals side by side in a modal box. Opening it reads both
 * sets of totals once, turns them into text and lays them out as rows, so the figures are a
 * snapshot that nothing here refreshes. Numbers are formatted by the culture service where there
 * is one, otherwise with plain digits and a point.
 */
#include "screens/StatisticsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/InfoScreen.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr float kRow = 46;
constexpr Color kGrey{0.8f, 0.8f, 0.8f, 1};

// Both columns are held as finished text, so counts and percentages go through the same layout
// loop. The name serves twice, as the label and as the name of the row's node.
struct Figure {
  const char* name;
  std::string session, allTime;
};

std::string Count(std::int64_t value, const Game& game) {
  return game.services().culture ? game.services().culture->FormatN0(value) : std::to_string(value);
}

// A return needs a stake to be measured against: with nothing staked the cell shows "-" instead of
// a percentage.
std::string Return(const SpinTotals& totals, double value, const Game& game) {
  return totals.staked > 0 ? StatisticsScreen::PercentText(value, game) : "-";
}

}  // namespace

std::string StatisticsScreen::PercentText(double fraction, const Game& game) {
  // Hundredths of a per cent, whole, so that rounding carries into the grouped part; a
  // stored figure past any real return is shown at the cap rather than overflowing.
  const long long hundredths = std::llround(std::clamp(fraction * 10000, -1e15, 1e15));
  // Split by magnitude, with the sign kept apart: 0.9065 gives 9065 hundredths, so 90 and 65.
  const long long whole = std::llabs(hundredths) / 100, rest = std::llabs(hundredths) % 100;
  const Culture* culture = game.services().culture;
  // Taken from the rounded value, so -0.00001 shows "0.00 %" without a minus, while -0.0005 shows
  // "-0.05 %" although its whole part is 0.
  const std::string sign = hundredths < 0 ? "-" : "";
  const std::string grouped = culture ? culture->FormatN0(whole) : std::to_string(whole);
  const std::string separator = culture ? culture->ShownDecimalSeparator() : ".";
  // Without the padding zero, 5 hundredths would read as 5 tenths.
  return sign + grouped + separator + (rest < 10 ? "0" : "") + std::to_string(rest) + " %";
}

void StatisticsScreen::Open(Game& game) {
  const SpinStatistics* statistics = game.services().statistics;
  if (!statistics || IsBoxOpen(game, "StatisticsScreen")) return;
  const auto [root, popup] = BuildModalFrame(game, "StatisticsScreen", {540, 600});
  // No frame was built, so there is no popup to place anything on.
  if (!root) return;
  Place(*popup, Caption(game, "Title", "Statistics", 43, Color::White(), {500, 80}), {0, 235});

  const SpinTotals& now = statistics->Session();
  const SpinTotals& ever = statistics->AllTime();
  const Figure figures[] = {
      {"Spins", Count(now.spins, game), Count(ever.spins, game)},
      {"Credits staked", Count(now.staked, game), Count(ever.staked, game)},
      {"Credits won", Count(now.won, game), Count(ever.won, game)},
      {"Biggest win", Count(now.biggestWin, game), Count(ever.biggestWin, game)},
      {"Return", Return(now, now.ObservedReturn(), game), Return(ever, ever.ObservedReturn(), game)},
      {"Exact return", Return(now, now.ExactReturn(), game), Return(ever, ever.ExactReturn(), game)},
  };
  // The headings stand at 165 and each row steps down by kRow first: 119, 73, 27 and so on to
  // -111. The note hangs 60 below the last row, at -171; a further row would push it towards the
  // buttons fixed at -235.
  float y = 165;
  Node& header = PlaceRow(*popup, "Columns", y);
  PlaceCell(header, "Session", "This session", 24, kGrey, 45, {150, kRow}, TextAnchor::MiddleCenter);
  PlaceCell(header, "All Time", "All time", 24, kGrey, 195, {140, kRow}, TextAnchor::MiddleCenter);
  for (const Figure& figure : figures) {
    y -= kRow;
    Node& row = PlaceRow(*popup, figure.name, y);
    PlaceCell(row, "Name", figure.name, 27, Game::TEXT_COLOR, -135, {190, kRow}, TextAnchor::MiddleLeft);
    PlaceCell(row, "Session", figure.session, 24, Color::White(), 45, {150, kRow}, TextAnchor::MiddleCenter);
    PlaceCell(row, "All Time", figure.allTime, 24, Color::White(), 195, {140, kRow},
              TextAnchor::MiddleCenter);
  }
  Place(*popup,
        Caption(game, "Note", "The exact return is what the game pays back on average for the spins played",
                22, kGrey, {480, 56}),
        {0, y - 60});

  // The handler keeps a reference to the game, which therefore has to outlive the button.
  Node* history = Place(*popup,
                        game.CreateButton(
                            "History", "Images/bt_blue", {200, 70}, [&game] { game.ShowHistory(); }, "", ""),
                        {110, -235});
  ButtonCaption(*history, "HistoryLabel", "History", 200);
  PlaceCloseButton(*popup, *root, {-110, -235});
}

}  // namespace vornix
