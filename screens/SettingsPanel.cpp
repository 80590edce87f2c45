/*
 * Builds the settings panel and handles its buttons from opening until the step after the closing
 * ad. Open makes the shade, the popup and one shared object, and Build hands that object to the
 * button handlers. Closing has two stages: OnClose removes the popup and asks for an interstitial,
 * and OnClosing, run as its callback, removes the shade. The game's isInfoView flag stays true
 * across both stages, so a second Open in between does nothing.
 */
#include "screens/SettingsPanel.h"

#include <functional>

#include "ads/GoogleMobileAdsScript.h"
#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/random/Random.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr Color kVersionColor{1, 1, 1, 0.75f};
constexpr Color kVersionOutline{0, 0, 0, 0.5f};

const char* SwitchPicture(bool on) {
  return on ? "Images/bt_green" : "Images/bt_gray";
}
const char* IconPicture(bool on) {
  return on ? "Images/icon_sound" : "Images/icon_mute";
}
const char* SwitchCaption(bool on) {
  return on ? "SOUND ON" : "SOUND OFF";
}

// A line of text with its captioned button below; the button's caption bears the
// button's name with "Label" in place of "Button" unless named.
void PlaceOffer(Node& box, const std::string& textName, const std::string& text, float textWidth, float textY,
                const std::string& buttonName, const char* picture, float buttonY,
                const std::string& labelName, const std::string& caption, std::function<void()> handler) {
  Place(box, Caption(ui::ResourcesOf(box), textName, text, 30, Game::TEXT_COLOR, {textWidth, 100}),
        {0, textY});
  Node& button = *Place(
      box, ui::CreateButton(ui::ResourcesOf(box), buttonName, picture, {350, 65}, std::move(handler), "", ""),
      {0, buttonY});
  ButtonCaption(button, labelName, caption, 400);
}

// One of the two small grey buttons at the foot of the panel.
void PlaceSmallButton(Node& box, const std::string& name, float x, std::function<void()> handler) {
  // The popup is 840 high, so its lower edge is at -420. A button 50 high centred on -455 spans
  // -430 to -480 and therefore lies just under the popup, on the shade, though it is still the
  // popup's child and goes with it.
  Node& button = *Place(
      box,
      ui::CreateButton(ui::ResourcesOf(box), name, "Images/bt_gray", {240, 50}, std::move(handler), "", ""),
      {x, -455});
  // The node's name doubles as the words on the button, so renaming the node changes what the
  // player reads.
  auto label = Caption(ui::ResourcesOf(box), name + " Label", name, 30, Color::White(), {240, 50});
  label->AddOutline().effectColor = Color::Black();
  Place(button, std::move(label), {0, 3});
}

}  // namespace

void SettingsPanel::Open(Game& game) {
  if (game.isInfoView) return;
  Node* root = BuildShade(game, "InfoView");
  if (!root) return;
  // Set only once the shade exists: without a cover layer the flag stays false and a later call
  // can try again.
  game.isInfoView = true;
  const Vec2 at = PopupPoint(game);
  // Hidden by the popup; shows on the shade while a full-screen ad comes up after closing.
  Place(*root, Caption(game, "Loading", "Loading...", 45, Color::White(), {400, 100}), at);
  Node* box = Place(
      *root, game.CreateImage("Popup", "Images/popup_empty", {540, 840}, Color::White(), ImageType::Sliced),
      at);

  // The object must be owned by a shared pointer before Build runs, because shared_from_this
  // throws otherwise. The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<SettingsPanel> self(new SettingsPanel(game));
  self->bg = root;
  self->popup = box;
  self->Build(*box);
}

void SettingsPanel::Build(Node& box) {
  Game& game = _game;
  // Handlers that call the panel's methods copy this pointer, and those copies keep the object
  // alive after Open returns. The object's own handles to the nodes are weak, so nodes and panel
  // do not keep each other alive in a cycle.
  auto self = shared_from_this();
  Place(box,
        game.CreateButton(
            "Close", "Images/bt_close", {0, 0}, [self] { self->OnClose(); }, "", ""),
        {265, 415});

  const bool on = game.isSound;
  Node& sound =
      *Place(box, game.CreateButton("Sound", SwitchPicture(on), {340, 65}, nullptr, "", ""), {0, 320});
  auto icon = game.CreateImage("Sound Icon", IconPicture(on), {0, 0}, ImageType::Simple);
  icon->AddOutline().effectColor = Color::Black();
  soundIcon = Place(sound, std::move(icon), {-120, 3});
  auto caption = Caption(game, "Sound Label", SwitchCaption(on), 35, Color::White(), {400, 100});
  caption->AddOutline().effectColor = Color::Black();
  soundText = Place(sound, std::move(caption), {10, 0});
  soundButton = &sound;
  // Attached last, when the three handles that ShowSound repaints through are already set.
  sound.GetButton()->onClick = [self] { self->OnSound(); };

  // `game` refers to the Game object itself, so capturing it by reference stays valid after Build
  // returns. This handler does not hold the panel.
  PlaceOffer(box, "Achievement", "Check your Achievements!", 500, 240, "AcievementButton", "Images/bt_blue",
             180, "AchievementLabel", "Achievements", [&game] { game.OnAchievement(); });
  PlaceOffer(box, "Leaderboard", "Check your Total Wins and Rank!", 500, 110, "LeaderboardButton",
             "Images/bt_blue", 50, "LeaderboardLabel", "Leaderboard", [&game] { game.OnLeaderBoard(); });

  Place(box,
        Caption(game, "Review", "Please review Vornix!\nYour review encourages us to make Vornix better.", 30,
                Game::TEXT_COLOR, {450, 100}),
        {0, -60});
  for (float x : {100.0f, 50.0f, 0.0f, -50.0f, -100.0f})
    Place(box, game.CreateImage("Star", "Images/star", {0, 0}, ImageType::Simple), {x, -130});
  Node& review =
      *Place(box,
             game.CreateButton(
                 "ReviewButton", "Images/bt_green", {350, 65}, [self] { self->OnReview(); }, "", ""),
             {0, -190});
  ButtonCaption(review, "ReviewLabel", "Write Review", 400);

  // The more-games line reuses the leaderboard line's node names.
  PlaceOffer(box, "Leaderboard", "Check exciting games more!", 500, -270, "LeaderboardButton",
             "Images/bt_green", -330, "LeaderboardLabel", "More Games", [self] { self->OnMoreGames(); });

  // Right-aligned in a label 200 wide centred on 150, the text ends at 250 whatever its length, 20
  // short of the popup's edge at 270.
  auto version = game.CreateLabel("Version", Game::COMMON_FONT, std::string("Ver ") + Game::PROJECT_VERSION,
                                  25, kVersionColor, {200, 50}, TextAnchor::MiddleRight, 1);
  version->AddOutline().effectColor = kVersionOutline;
  Place(box, std::move(version), {150, -390});

  // Decided once: the panel does not follow changes while it is open.
  if (GoogleMobileAdsScript* ads = game.adMob(); ads && ads->IsConsentFormAvailable())
    PlaceSmallButton(box, "Privacy Options", 140, [self] { self->OnPrivacy(); });
  // Centred on -135 and 240 wide, this button spans -255 to -15, and the privacy one spans 20 to
  // 260, so both can show together.
  if (!game.HasNotificationPermission())
    PlaceSmallButton(box, "Notifications", -135, [self] { self->OnNotifications(); });
}

void SettingsPanel::OnSound() {
  Game& game = _game;
  // Flipped first, because the stored value and the pictures and caption set by ShowSound are all
  // read from this flag.
  game.isSound = !game.isSound;
  game.prefs().Set(saved::isSound, game.isSound);
  ShowSound();
  // Silent when the sound has just been turned off.
  game.PlaySound(game.buttonSound, 1, 0);
}

void SettingsPanel::ShowSound() {
  const bool on = _game.isSound;
  Resources& resources = _game.resources();
  // Each handle is checked on its own, so a part that has gone is skipped and the others still
  // change.
  if (Node* at = soundButton.Get()) at->GetImage()->sprite = resources.LoadPicture(SwitchPicture(on));
  if (Node* at = soundText.Get()) at->GetText()->text = SwitchCaption(on);
  if (Node* at = soundIcon.Get()) at->GetImage()->sprite = resources.LoadPicture(IconPicture(on));
}

void SettingsPanel::OnReview() {
  _game.PlaySound(_game.buttonSound, 1, 0);
  OpenUrl(_game, Game::REVIEW_URL);
}

void SettingsPanel::OnMoreGames() {
  OpenUrl(_game, Game::DEVELOPER_URL);
}

void SettingsPanel::OnPrivacy() {
  _game.PlaySound(_game.buttonSound, 1, 0);
  // Fetched again at the press and not kept from Build; if it is null by then, the press only
  // plays the click.
  if (GoogleMobileAdsScript* ads = _game.adMob()) ads->ShowPrivacyOptionsForm();
}

void SettingsPanel::OnNotifications() {
  _game.PlaySound(_game.buttonSound, 1, 0);
  Game::OpenNotificationSettings();
}

void SettingsPanel::OnClose() {
  _game.PlaySound(_game.buttonSound, 1, 0);
  // Only the popup goes here. The shade stays with its loading caption until OnClosing.
  Destroy(popup.Get());
  // The buttons that share this object go with the popup, so the callback carries its own copy to
  // keep the object alive until it has run.
  _game.ShowInterstitial([self = shared_from_this()] { self->OnClosing(); });
}

void SettingsPanel::OnClosing() {
  Game& game = _game;
  const int r = game.services().random->Range(0, 100);
  // ShowReview is called on every closing, with the decision as its argument. It is true only for
  // a draw of 4 or less, with isReview still false and at least 51 spins counted; at exactly 50 it
  // is false.
  game.ShowReview(r <= 4 && !game.isReview && game._spinCount > 50);
  Destroy(bg.Get());
  // Nothing else in this class clears the flag, so the panel can be opened again only after this
  // step.
  game.isInfoView = false;
}

}  // namespace vornix
