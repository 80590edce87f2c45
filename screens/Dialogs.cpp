// Modal boxes under the cover layer: a question with two buttons, a message with
// one, and the invitation to rate the game. Each call builds its own tree; all the
// buttons need is captured by their handlers, so nothing outlives the box.
#include <memory>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/url/UrlOpener.h"

namespace vornix {
namespace {

constexpr Color kShade{0, 0, 0, 0.5f};

Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

std::unique_ptr<Node> Caption(const std::string& name, const std::string& text, int fontSize, Color color,
                              Vec2 size) {
  return Game::CreateLabel(name, Game::COMMON_FONT, text, fontSize, color, size, TextAnchor::MiddleCenter, 1);
}

// A button caption with its black outline, centred on the button.
void ButtonCaption(Node& button, const std::string& name, const std::string& text, float width) {
  auto label = Caption(name, text, 35, Color::White(), {width, 100});
  label->AddOutline().effectColor = Color::Black();
  Place(button, std::move(label), {0, 0});
}

struct DialogFrame {
  Node* bg = nullptr;  // the root: destroying it closes the box
  Node* popup = nullptr;
};

// The shade over the whole screen and the popup above the banner, appended last so
// the box is in front of every panel; empty when the cover layer is gone.
DialogFrame BuildDialogFrame(Game& game, Vec2 popupSize) {
  Node* cover = game.coverView.Get();
  if (!cover) return {};
  Node* bg = Place(*cover, Game::CreateImage("BG", "", game.WIN_SIZE, kShade, ImageType::Sliced), {0, 0});
  Node* popup = Place(
      *bg, Game::CreateImage("Popup", "Images/popup_empty", popupSize, Color::White(), ImageType::Sliced),
      {game.SAFE_POSITION.x, game.SAFE_POSITION.y + game.BANNER_HEIGHT * 0.5f});
  return {bg, popup};
}

// Every address the game opens shows in the dump, whether or not an opener is there.
void OpenUrl(const Game& game, const std::string& url) {
  CurrentWorld().services.Record("url", "Open", {{"url", url}});
  if (UrlOpener* opener = game.services().urlOpener) opener->Open(url);
}

// Title, body and optional icon of a confirm or alert; with an icon the body moves
// down by `iconDrop`.
void PlaceMessage(Node& popup, const std::string& title, const std::string& body, float bodyWidth,
                  const std::string& icon, float iconDrop) {
  Place(popup, Caption("Title", title, 43, Color::White(), {500, 100}), {0, 130});
  Place(popup, Caption("Body", body, 30, Game::TEXT_COLOR, {bodyWidth, 200}),
        {0, icon.empty() ? 0.0f : -iconDrop});
  if (!icon.empty())
    Place(popup, Game::CreateImage("Icon", icon, {90, 90}, Color::White(), ImageType::Sliced), {0, 50});
}

}  // namespace

void Game::ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                       const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                       const std::string& icon) {
  const auto [bg, popup] = BuildDialogFrame(*this, {540, 400});
  if (!bg) return;
  PlaceMessage(*popup, title, body, 450, icon, 35);

  // Both buttons share one answer, so a caller's callback with state sees both presses.
  auto answer = std::make_shared<std::function<void(bool)>>(
      [root = Weak<Node>(bg), callback = std::move(callback), autoDestroy](bool value) {
        if (callback) callback(value);
        if (autoDestroy) Destroy(root.Get());
      });
  auto yes = [answer] { (*answer)(true); };
  auto no = [answer] { (*answer)(false); };
  Node* okButton = Place(*popup, CreateButton("Ok", "Images/bt_blue", {220, 70}, yes, "", ""), {120, -125});
  ButtonCaption(*okButton, "OkLabel", ok, 220);
  Node* cancelButton =
      Place(*popup, CreateButton("Cancel", "Images/bt_gray", {220, 70}, no, "", ""), {-120, -125});
  ButtonCaption(*cancelButton, "CancelLabel", cancel, 220);
}

void Game::ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                     std::function<void()> callback, bool autoDestroy, const std::string& icon) {
  const auto [bg, popup] = BuildDialogFrame(*this, {540, 400});
  if (!bg) return;
  PlaceMessage(*popup, title, body, 500, icon, 30);

  auto close = [root = Weak<Node>(bg), callback = std::move(callback), autoDestroy] {
    if (callback) callback();
    if (autoDestroy) Destroy(root.Get());
  };
  Node* okButton = Place(*popup, CreateButton("Ok", "Images/bt_blue", {200, 70}, close, "", ""), {0, -125});
  ButtonCaption(*okButton, "OkLabel", ok, 200);
}

void Game::ShowReview(bool condition) {
  if (!condition) return;
  const auto [bg, popup] = BuildDialogFrame(*this, {540, 420});
  if (!bg) return;
  Place(*popup, Caption("Title", "REVIEW", 43, Color::White(), {500, 100}), {0, 140});
  const char* invitation = "Are you enjoying Vornix? Please rate and review Vornix!";
  Place(*popup, Caption("Body", invitation, 30, TEXT_COLOR, {450, 120}), {0, 50});
  for (float x : {100.0f, 50.0f, 0.0f, -50.0f, -100.0f})
    Place(*popup, CreateImage("Star", "Images/star", {0, 0}, ImageType::Simple), {x, -30});

  const Weak<Node> root(bg);
  auto accept = [this, root] {
    isReview = true;
    SecurityPlayerPrefs::SetString("isReview1.1", "True");
    OpenUrl(*this, REVIEW_URL);
    Destroy(root.Get());
  };
  auto postpone = [root] { Destroy(root.Get()); };
  Node* review = Place(*popup, CreateButton("Ok", "Images/bt_blue", {200, 80}, accept, "", ""), {120, -130});
  ButtonCaption(*review, "OkLabel", "Review", 200);
  Node* later =
      Place(*popup, CreateButton("Cancel", "Images/bt_green", {200, 80}, postpone, "", ""), {-120, -130});
  ButtonCaption(*later, "CancelLabel", "Later", 200);
}

}  // namespace vornix
