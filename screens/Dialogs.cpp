/*
 * Builds three kinds of modal box from the same frame, message and button helpers. Each Open makes
 * the frame, fills it, then creates one shared object that the button handlers capture. A press
 * goes to that object, which first runs the caller's callback or records the choice and then
 * destroys the box through its weak handle. Open returns at once, so a caller learns of the answer
 * through its callback.
 */
#include "screens/Dialogs.h"

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

// Title, body and optional icon of a confirm or alert; with an icon the body moves
// down by `iconDrop`.
void PlaceMessage(Node& popup, const std::string& title, const std::string& body, float bodyWidth,
                  const std::string& icon, float iconDrop) {
  // For a confirm with an icon the title sits at 130, the icon at 50 and the body at -35; without
  // an icon the body stays at 0.
  Resources& resources = ui::ResourcesOf(popup);
  Place(popup, Caption(resources, "Title", title, 43, Color::White(), {500, 100}), {0, 130});
  Place(popup, Caption(resources, "Body", body, 30, Game::TEXT_COLOR, {bodyWidth, 200}),
        {0, icon.empty() ? 0.0f : -iconDrop});
  if (!icon.empty())
    Place(popup, ui::CreateImage(resources, "Icon", icon, {90, 90}, Color::White(), ImageType::Sliced),
          {0, 50});
}

// A captioned button on the popup whose click runs `handler`.
void PlaceButton(Node& popup, const std::string& name, const std::string& picture, Vec2 size, Vec2 position,
                 const std::string& caption, std::function<void()> handler) {
  Node* button =
      Place(popup, ui::CreateButton(ui::ResourcesOf(popup), name, picture, size, std::move(handler), "", ""),
            position);
  ButtonCaption(*button, name + "Label", caption, size.x);
}

}  // namespace

void ConfirmDialog::Open(Game& game, const std::string& title, const std::string& body, const std::string& ok,
                         const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                         const std::string& icon) {
  const auto [bg, popup] = BuildModalFrame(game, "BG", {540, 400});
  // Without a frame no box appears, and the callback is dropped without being called.
  if (!bg) return;
  PlaceMessage(*popup, title, body, 450, icon, 35);

  // Both buttons share this opening, so a caller's callback with state sees both presses.
  auto self = std::make_shared<ConfirmDialog>();
  // The box is held weakly, while the box's button handlers hold this object, so the two do not
  // keep each other alive in a circle.
  self->_bg = bg;
  self->_callback = std::move(callback);
  self->_autoDestroy = autoDestroy;
  PlaceButton(*popup, "Ok", "Images/bt_blue", {220, 70}, {120, -125}, ok, [self] { self->Answer(true); });
  PlaceButton(*popup, "Cancel", "Images/bt_gray", {220, 70}, {-120, -125}, cancel,
              [self] { self->Answer(false); });
}

// The callback runs while the box still exists, and the box is destroyed after it. Without
// autoDestroy the box stays, and another press calls the callback again.
void ConfirmDialog::Answer(bool value) {
  if (_callback) _callback(value);
  if (_autoDestroy) Destroy(_bg.Get());
}

void AlertDialog::Open(Game& game, const std::string& title, const std::string& body, const std::string& ok,
                       std::function<void()> callback, bool autoDestroy, const std::string& icon) {
  const auto [bg, popup] = BuildModalFrame(game, "BG", {540, 400});
  if (!bg) return;
  PlaceMessage(*popup, title, body, 500, icon, 30);

  auto self = std::make_shared<AlertDialog>();
  self->_bg = bg;
  self->_callback = std::move(callback);
  self->_autoDestroy = autoDestroy;
  PlaceButton(*popup, "Ok", "Images/bt_blue", {200, 70}, {0, -125}, ok, [self] { self->Close(); });
}

// Keeps the order of ConfirmDialog::Answer. An empty callback is allowed: the button then just
// closes the box, if autoDestroy is set.
void AlertDialog::Close() {
  if (_callback) _callback();
  if (_autoDestroy) Destroy(_bg.Get());
}

void ReviewPrompt::Open(Game& game, bool condition) {
  if (!condition) return;
  const auto [bg, popup] = BuildModalFrame(game, "BG", {540, 420});
  if (!bg) return;
  Place(*popup, Caption(game, "Title", "REVIEW", 43, Color::White(), {500, 100}), {0, 140});
  const char* invitation = "Are you enjoying Vornix? Please rate and review Vornix!";
  Place(*popup, Caption(game, "Body", invitation, 30, Game::TEXT_COLOR, {450, 120}), {0, 50});
  for (float x : {100.0f, 50.0f, 0.0f, -50.0f, -100.0f})
    Place(*popup, game.CreateImage("Star", "Images/star", {0, 0}, ImageType::Simple), {x, -30});

  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<ReviewPrompt> self(new ReviewPrompt(game));
  self->_bg = bg;
  PlaceButton(*popup, "Ok", "Images/bt_blue", {200, 80}, {120, -130}, "Review", [self] { self->Accept(); });
  PlaceButton(*popup, "Cancel", "Images/bt_green", {200, 80}, {-120, -130}, "Later",
              [self] { self->Postpone(); });
}

void ReviewPrompt::Accept() {
  // The flag in memory stops further prompts in this run, the saved one is for later runs. Both
  // are set before the page opens.
  _game.isReview = true;
  _game.prefs().Set(saved::isReview, true);
  OpenUrl(_game, Game::REVIEW_URL);
  Destroy(_bg.Get());
}

// Records nothing, so a later call with a true condition asks again.
void ReviewPrompt::Postpone() {
  Destroy(_bg.Get());
}

}  // namespace vornix
