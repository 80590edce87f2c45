/*
 * Turns the game's state into sentences by comparing it with the state at the last call. Watch
 * gathers a sentence for each open box that has something to say, then speaks the ones that are
 * new, after the result of a spin if the spin count has moved. The boxes are remembered by their
 * sentences and not by their nodes. SpinResult and Countdowns keep nothing and can be called at
 * any time.
 */
#include "app/Announcer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "app/KeysView.h"
#include "game/Game.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"

namespace vornix {
namespace {

// The boxes under the cover layer that have a name of their own to say.
constexpr std::array<std::pair<const char*, const char*>, 5> kBoxNames{{
    {"FreeView", "Free credits"},
    {"InfoView", "Settings"},
    {"InfoScreen", "Game info"},
    {"StatisticsScreen", "Statistics"},
    {"HistoryScreen", "Spin history"},
}};

// Without a culture the number is given as plain digits, with no grouping.
std::string Amount(const Game& game, long long value) {
  const Culture* culture = game.services().culture;
  return culture ? culture->FormatN0(value) : std::to_string(value);
}

// A caption as words: markup tags dropped, line breaks as spaces.
std::string Spoken(const std::string& caption) {
  // The opening bracket is tested before the output and the closing one after it, so both are
  // dropped with the tag. A tag that is never closed swallows the rest.
  std::string out;
  bool inTag = false;
  for (char c : caption) {
    if (c == '<') inTag = true;
    if (!inTag) out += c == '\n' ? ' ' : c;
    if (c == '>') inTag = false;
  }
  return out;
}

// "Big win" becomes "Big win.", while "Play again?" and an empty text stay as they are.
std::string Sentence(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
  return text;
}

std::string CaptionOf(Node& popup, const char* name) {
  Node* node = popup.Find(name);
  const Text* text = node ? node->GetText() : nullptr;
  return text ? Spoken(text->text) : "";
}

// What an open box says when it opens; "" for a box with nothing to say.
std::string BoxSentence(Node& box) {
  for (const auto& [root, title] : kBoxNames)
    if (box.name == root) return std::string(title) + " open.";
  // A message box: its title and text.
  Node* popup = box.Find("Popup");
  if (!popup) return "";
  std::string title = CaptionOf(*popup, "Title"), body = CaptionOf(*popup, "Body");
  // Either part may be missing. Title "Sorry" with body "No credits left!" gives "Sorry. No
  // credits left!".
  if (title.empty()) return body.empty() ? "" : Sentence(body);
  return body.empty() ? Sentence(title) : Sentence(title) + " " + Sentence(body);
}

std::vector<std::string> OpenBoxes(Game& game, World& world) {
  std::vector<std::string> open;
  if (Node* cover = game.coverView.Get()) {
    for (const auto& child : cover->Children()) {
      // A box being closed can still be a child here, so it is passed over.
      if (child->IsMarkedForDestroy() || !child->activeSelf()) continue;
      std::string sentence = BoxSentence(*child);
      if (!sentence.empty()) open.push_back(std::move(sentence));
    }
  }
  if (OpenKeysBox(world)) open.emplace_back("Keys open.");
  return open;
}

std::string BonusCountdown(const Game& game, const char* name, TimePoint target, TimePoint now) {
  using namespace std::chrono;
  // Ready as the free-credits button's badge counts it.
  if (target < now) return std::string(name) + " ready.";
  // Whole minutes, rounded up: "in 1 minute" until it is ready.
  const long long left = duration_cast<seconds>(target - now).count();
  // 60 seconds give 119 / 60 = 1 minute and 61 give 120 / 60 = 2. With 0 seconds left the division
  // gives 0, which max lifts to 1.
  const long long minutes = std::max(1LL, (left + 59) / 60);
  const Culture* culture = game.services().culture;
  const std::string wait = culture ? culture->FormatPlayTime(minutes) : std::to_string(minutes) + " minutes";
  return std::string(name) + " in " + wait + ".";
}

}  // namespace

std::string Announcer::SpinResult(const Game& game) {
  const std::string credits = "Credits " + Amount(game, game._credit) + ".";
  return game._win > 0 ? "Won " + Amount(game, game._win) + ". " + credits : "No win. " + credits;
}

std::string Announcer::Countdowns(const Game& game, TimePoint now) {
  return BonusCountdown(game, "Hourly bonus", game.hourlyDateTime, now) + " " +
         BonusCountdown(game, "Daily bonus", game.dailyDateTime, now) + " " +
         BonusCountdown(game, "Video bonus", game.videoAdDateTime, now);
}

std::string Announcer::Watch(Game& game, World& world) {
  std::vector<std::string> open = OpenBoxes(game, world);
  std::string said;
  const auto say = [&said](const std::string& sentence) { said += (said.empty() ? "" : " ") + sentence; };
  if (_started) {
    // Several spins between two calls give one sentence, with the latest result.
    if (game._spinCount != _spins) say(SpinResult(game));
    // A message box whose text changes while it is open is read out again. One that closes and
    // reopens between two calls is not.
    for (const auto& box : open)
      if (std::find(_open.begin(), _open.end(), box) == _open.end()) say(box);
  }
  // The new state is stored only after the comparison, which still needs the old one.
  _started = true;
  _spins = game._spinCount;
  _open = std::move(open);
  return said;
}

}  // namespace vornix
