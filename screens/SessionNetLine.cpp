/*
 * Keeps one line of text on the play screen up to date with the session's minutes and net result.
 * Build creates the label and attaches the component to it; from then on OnFrame rewrites the text
 * from the session totals.
 */
#include "screens/SessionNetLine.h"

#include <cmath>

#include "game/Game.h"
#include "game/ScreenLayout.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {

void SessionNetLine::Build(Game& game, Node& background, const BoxLayout& layout) {
  if (!game.services().comfort.showSessionNet || !game.services().statistics) return;
  constexpr float kHeight = 30;  // a font of 12 sp and more on every phone
  // With l at 40 the line's centre lies 20 below the stat box's lower edge. With l under 30 the
  // label would not fit there, so it takes the place measured from the top.
  const Vec2 at = layout.l >= kHeight
                      ? Vec2{layout.statBox.x, layout.statBox.y - kStatBoxHeight / 2 - layout.l / 2}
                      : Vec2{-60, layout.top - 275};
  Node* line = Place(background,
                     game.CreateLabel(NODE, Game::COMMON_FONT, "", 22, Game::TEXT_COLOR, {400, kHeight},
                                      TextAnchor::MiddleCenter, 1),
                     at);
  line->GetText()->raycastTarget = false;
  line->AddComponent<SessionNetLine>(game);
}

std::string SessionNetLine::Line(std::int64_t minutes, std::int64_t net, const Game& game) {
  const Culture* culture = game.services().culture;
  auto number = [culture](std::int64_t value) {
    // Without a culture the digits are written plainly, with no grouping.
    return culture ? culture->FormatN0(value) : std::to_string(value);
  };
  return "Session: " + number(minutes) + " min · net " + number(net);
}

void SessionNetLine::OnFrame() {
  const SpinStatistics* statistics = _game.services().statistics;
  if (!statistics) return;
  const double now = world().time.gameTime;
  // The first frame writes even before a spin, since the shown count starts at -1.
  const SpinTotals& session = statistics->Session();
  // After each spin, and once a second for the minutes.
  if (session.spins == _shownSpins && now - _shownAt < 1) return;
  _shownAt = now;
  _shownSpins = session.spins;
  // At 754.9 seconds the minutes are floor(12.58) = 12; 116 won on 200 staked gives a net of -84.
  if (Text* text = node().GetText())
    text->text = Line(std::int64_t(std::floor(now / 60)), session.won - session.staked, _game);
}

}  // namespace vornix
