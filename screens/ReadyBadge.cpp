#include "screens/ReadyBadge.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/Game.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr Vec2 kBadgeSize{40, 40};
// Over the button's top-right corner, all but the last units of its rim within the
// button's rectangle, so a press on the badge lands on the button.
constexpr Vec2 kBadgeOffset{35, 27};
// Large enough to stay legible on the densest phones the game fits.
constexpr int kCountFontSize = 24;

std::int64_t WholeSecond(TimePoint t) {
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

ReadyBadge& ReadyBadge::AddTo(Node& button, const Game& game, const Clock& clock) {
  auto badge = game.CreateImage("Ready Badge", "Images/badge_ready", kBadgeSize, ImageType::Simple);
  badge->GetImage()->raycastTarget = false;
  auto count = game.CreateLabel("Ready Count", Game::COMMON_FONT, "", kCountFontSize, Color::White(),
                                kBadgeSize, TextAnchor::MiddleCenter, 1);
  count->GetText()->raycastTarget = false;
  count->AddOutline().effectColor = {0.35f, 0, 0, 0.8f};
  Node& badgeAt = *Place(button, std::move(badge), kBadgeOffset);
  Place(badgeAt, std::move(count), {0, 1});
  return badgeAt.AddComponent<ReadyBadge>(game, clock);
}

int ReadyBadge::CountReady(TimePoint now, const std::array<TimePoint, 3>& times) {
  int ready = 0;
  for (TimePoint t : times) ready += t < now ? 1 : 0;
  return ready;
}

void ReadyBadge::OnFrame() {
  // Unequal rather than later, so a clock set back is read again at once too.
  if (WholeSecond(_clock.UtcNow()) != _second) Refresh();
}

void ReadyBadge::Refresh() {
  const TimePoint now = _clock.UtcNow();
  _second = WholeSecond(now);
  _count = CountReady(now, {_game.hourlyDateTime, _game.dailyDateTime, _game.videoAdDateTime});
  const bool shown = _count > 0;
  node().GetImage()->enabled = shown;
  if (Node* count = node().Find("Ready Count")) {
    Text& text = *count->GetText();
    text.enabled = shown;
    text.text = shown ? std::to_string(_count) : "";
  }
}

nlohmann::json ReadyBadge::Describe() const {
  return {{"count", _count}};
}

}  // namespace vornix
