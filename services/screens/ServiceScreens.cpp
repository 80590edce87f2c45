#include "services/screens/ServiceScreens.h"

#include <memory>

#include "platform/clock/LocalCalendar.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"

namespace vornix {
namespace {

constexpr const char* kFont = "Fonts/Rambla-Bold";
constexpr Color kShade{0, 0, 0, 0.5f};
constexpr Color kBody{1, 1, 0.5f, 1};   // pale yellow of body texts
constexpr Color kFaded{1, 1, 1, 0.5f};  // locked entries

Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

Node* Label(Node& parent, const std::string& name, const std::string& text, int size, Color color, Vec2 box,
            Vec2 position, TextAnchor anchor = TextAnchor::MiddleCenter) {
  return Place(parent, ui::CreateLabel(name, kFont, text, size, color, box, anchor, 1), position);
}

// A captioned button whose click runs `handler`.
void PlaceButton(Node& parent, const std::string& name, const std::string& picture, Vec2 size, Vec2 position,
                 std::function<void()> handler) {
  Node* button = Place(parent, ui::CreateButton(name, picture, size, std::move(handler), "", ""), position);
  Label(*button, name + "Label", name, 35, Color::White(), {size.x, 100}, {0, 0})->AddOutline().effectColor =
      Color::Black();
}

struct Frame {
  Node* root = nullptr;  // destroying it closes the screen
  Node* popup = nullptr;
};

// A root above everything, shading the whole visible screen and taking every touch
// that misses the popup's buttons, with the popup at the centre.
Frame OpenFrame(World& world, const std::string& rootName, Vec2 popupSize, const std::string& title) {
  const float height = world.camera.orthographicSize * 2;
  const float width =
      world.screen.height > 0 ? height * float(world.screen.width) / float(world.screen.height) : height;
  Node& root = world.AddRoot(ui::CreateImage(rootName, "", {width, height}, kShade, ImageType::Sliced));
  Node* popup = Place(
      root, ui::CreateImage("Popup", "Images/popup_empty", popupSize, Color::White(), ImageType::Sliced),
      {0, 0});
  Label(*popup, "Title", title, 43, Color::White(), {popupSize.x - 40, 80}, {0, popupSize.y * 0.5f - 60});
  return {&root, popup};
}

// The handler of a screen's buttons: the first press answers and closes; a second
// tap in the same frame answers nobody.
std::function<void(bool)> AnswerOnce(Node* root, std::function<void(bool)> answer) {
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(answer));
  return [pending, root = Weak<Node>(root)](bool value) {
    if (!*pending) return;
    auto callback = std::move(*pending);
    *pending = nullptr;
    Destroy(root.Get());
    callback(value);
  };
}

void CloseButton(Node& popup, Node* root, Vec2 position) {
  PlaceButton(popup, "Close", "Images/bt_blue", {200, 70}, position,
              [root = Weak<Node>(root)] { Destroy(root.Get()); });
}

}  // namespace

void ServiceScreens::ShowPermission(std::function<void(bool allow)> answer) {
  const auto [root, popup] = OpenFrame(_world, "PermissionView", {540, 420}, "Notifications");
  Place(*popup, ui::CreateImage("Icon", "Images/icon_alarm", {90, 90}, Color::White(), ImageType::Sliced),
        {0, 60});
  Label(*popup, "Body", "Allow Vornix to tell you when free credits are ready?", 30, kBody, {460, 110},
        {0, -40});
  auto decide = AnswerOnce(root, std::move(answer));
  PlaceButton(*popup, "Allow", "Images/bt_blue", {220, 70}, {120, -145}, [decide] { decide(true); });
  PlaceButton(*popup, "Don't allow", "Images/bt_gray", {220, 70}, {-120, -145}, [decide] { decide(false); });
}

void ServiceScreens::ShowSignIn(std::function<void(bool signIn)> answer) {
  const auto [root, popup] = OpenFrame(_world, "SignInView", {540, 400}, "Game Services");
  Label(*popup, "Body", "Sign in to keep your Total Wins on the leaderboard and unlock achievements.", 30,
        kBody, {460, 160}, {0, 10});
  auto decide = AnswerOnce(root, std::move(answer));
  PlaceButton(*popup, "Sign In", "Images/bt_blue", {220, 70}, {120, -125}, [decide] { decide(true); });
  PlaceButton(*popup, "Cancel", "Images/bt_gray", {220, 70}, {-120, -125}, [decide] { decide(false); });
}

void ServiceScreens::ShowLeaderboard(const LeaderboardPage& page) {
  const auto [root, popup] = OpenFrame(_world, "LeaderboardView", {540, 460}, "Leaderboard");
  Label(*popup, "Name", page.name, 38, kBody, {460, 60}, {0, 100});
  Node* row = Place(*popup, std::make_unique<Node>("Player Row"), {0, 10});
  row->size = {460, 70};
  Label(*row, "Rank", page.score ? "#" + _culture.FormatN0(page.rank) : "-", 36, Color::White(), {90, 60},
        {-185, 0});
  Label(*row, "Player", page.playerName, 32, Color::White(), {200, 60}, {-30, 0}, TextAnchor::MiddleLeft);
  Label(*row, "Score", page.score ? _culture.FormatN0(*page.score) : "No score yet", 32, Color::White(),
        {190, 60}, {135, 0}, TextAnchor::MiddleRight);
  CloseButton(*popup, root, {-125, -150});
  if (_openAchievements)
    PlaceButton(*popup, "Achievements", "Images/bt_green", {230, 70}, {125, -150},
                [root = Weak<Node>(root), open = _openAchievements] {
                  Destroy(root.Get());
                  open();
                });
}

void ServiceScreens::ShowAchievements(const std::vector<AchievementRow>& rows) {
  const float rowHeight = 78;
  const float height = 200 + rowHeight * float(rows.size());
  const auto [root, popup] = OpenFrame(_world, "AchievementsView", {540, height}, "Achievements");
  float y = height * 0.5f - 120 - rowHeight * 0.5f + 20;
  for (const auto& entry : rows) {
    const bool isUnlocked = entry.unlockedAt.has_value();
    const Color color = isUnlocked ? Color::White() : kFaded;
    Node* row = Place(*popup, std::make_unique<Node>("Achievement"), {0, y});
    row->size = {520, rowHeight};
    Place(*row,
          ui::CreateImage("Icon", "Images/star", {44, 44}, isUnlocked ? Color::White() : kFaded,
                          ImageType::Simple),
          {-222, 0});
    // The name and its status on the first line, the description across the row below.
    Label(*row, "Name", entry.name, 28, color, {300, 34}, {-45, 16}, TextAnchor::MiddleLeft);
    Label(*row, "Description", entry.description, 22, isUnlocked ? kBody : kFaded, {440, 30}, {25, -17},
          TextAnchor::MiddleLeft);
    // Unlock dates in the player's own time zone.
    const std::string status = isUnlocked ? LocalText(*entry.unlockedAt).substr(0, 10) : "Locked";
    Label(*row, "Status", status, 24, color, {140, 34}, {175, 16}, TextAnchor::MiddleRight);
    y -= rowHeight;
  }
  CloseButton(*popup, root, {0, -height * 0.5f + 60});
}

}  // namespace vornix
