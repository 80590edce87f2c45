// The controller's state for dumps: every field under its own name, date-times in
// ISO 8601 UTC, references to nodes and components as node paths.
#include <ctime>

#include "game/Game.h"
#include "reels/Blink.h"
#include "reels/Effect.h"
#include "reels/Number.h"
#include "reels/Reel.h"

namespace vornix {
namespace {

// Floors to whole seconds, so a time before 1970 with a fraction goes down to the earlier second
// instead of towards zero. The result is read as UTC, which the literal Z in the format relies on.
std::string Iso8601(TimePoint t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// An empty handle becomes JSON null, so the key stays in the dump. A component has no path of its
// own and is named by that of its node.
template <class T>
nlohmann::json PathOf(const Weak<T>& handle) {
  if (!handle) return nullptr;
  return handle->node().Path();
}

// Overload resolution prefers this non-template function for a Weak<Node>, where the target is
// itself the node whose path is wanted.
nlohmann::json PathOf(const Weak<Node>& handle) {
  if (!handle) return nullptr;
  return handle->Path();
}

}  // namespace

// Handles have no JSON form of their own, so the nested lists of them are first turned into arrays
// of paths; plain numbers, flags and containers go in directly.
nlohmann::json Game::DumpState() const {
  auto vec = [](Vec2 v) { return nlohmann::json{v.x, v.y}; };
  auto reels = nlohmann::json::array();
  // One inner array per machine, so the position in the outer array is the machine's index and a
  // machine with no reels yet shows as an empty array.
  for (auto& machine : _reels) {
    auto list = nlohmann::json::array();
    for (auto& r : machine) list.push_back(PathOf(r));
    reels.push_back(std::move(list));
  }
  auto playlines = nlohmann::json::array();
  for (auto& machine : _playlines) {
    auto list = nlohmann::json::array();
    for (auto& l : machine) list.push_back(PathOf(l));
    playlines.push_back(std::move(list));
  }
  auto covers = nlohmann::json::array();
  for (auto& c : _covers) covers.push_back(PathOf(c));
  // A braced list in which every element is a pair starting with a string becomes a JSON object;
  // one entry of another shape would turn the whole result into an array.
  return {
      {"WIN_SIZE", vec(WIN_SIZE)},
      {"SAFE_SIZE", vec(SAFE_SIZE)},
      {"SAFE_POSITION", vec(SAFE_POSITION)},
      {"BANNER_HEIGHT", BANNER_HEIGHT},
      {"gameView", PathOf(gameView)},
      {"coverView", PathOf(coverView)},
      {"show", PathOf(show)},
      {"isSound", isSound},
      {"isReview", isReview},
      {"isSpinning", isSpinning},
      {"isFreeView", isFreeView},
      {"isInfoView", isInfoView},
      {"isBannerView", isBannerView},
      {"isRunLineEffect", isRunLineEffect},
      {"isRunEffect", isRunEffect},
      {"timerEffect", timerEffect},
      {"_spinCount", _spinCount},
      {"_luckyTimer", _luckyTimer},
      {"creditNumber", PathOf(creditNumber)},
      {"winNumber", PathOf(winNumber)},
      {"betNumber", PathOf(betNumber)},
      {"freeCreditBlink", PathOf(freeCreditBlink)},
      {"payTable", PathOf(payTable)},
      {"upDown", PathOf(upDown)},
      {"panelBox", PathOf(panelBox)},
      {"statBox", PathOf(statBox)},
      {"buttonBox", PathOf(buttonBox)},
      {"_reels", reels},
      {"_playlines", playlines},
      {"_covers", covers},
      {"hourlyDateTime", Iso8601(hourlyDateTime)},
      {"dailyDateTime", Iso8601(dailyDateTime)},
      {"videoAdDateTime", Iso8601(videoAdDateTime)},
      {"isHourly", isHourly},
      {"isDaily", isDaily},
      {"isAdTimed", isAdTimed},
      {"_credit", _credit},
      {"_bet", _bet},
      {"_win", _win},
      {"REEL", REEL},
      {"PAYLINE", PAYLINE},
      {"_reelIndex", _reelIndex},
      {"_reelItem", _reelItem},
      {"_winType", _winType},
      {"_paylineWin", _paylineWin},
      {"_reelStatus", _reelStatus},
      {"_machineStatus", _machineStatus},
      {"_identicals", _identicals},
      {"_machineWin", _machineWin},
      {"achievementID", achievementID},
      {"achievementXID", achievementXID},
  };
}

}  // namespace vornix
