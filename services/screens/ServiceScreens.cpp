/*
 * Builds the permission, sign-in, leaderboard and achievements popups from UI nodes. Each begins
 * with OpenFrame, which adds a shading root to the world and a titled popup on it; the rest is
 * placed by offsets from the parent's own position, with y pointing up. Closing a screen means
 * destroying its root. The two question screens pass their answer through AnswerOnce, while the
 * two list screens compute the popup's height from their rows before they open the frame, so
 * heights and row offsets have to change together.
 */
#include "services/screens/ServiceScreens.h"

#include <algorithm>
#include <memory>

#include "platform/clock/LocalCalendar.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"

namespace vornix {
namespace {

constexpr const char* kFont = "Fonts/Rambla-Bold";
constexpr Color kShade{0, 0, 0, 0.5f};
constexpr Color kShadeOverBox{0, 0, 0, 0.94f};        // a box beneath keeps 6 % of its light
constexpr Color kBody{1, 1, 0.5f, 1};                 // pale yellow of body texts
constexpr Color kFaded{1, 1, 1, 0.5f};                // locked entries
constexpr Color kGold{1, 0.835f, 0.29f, 1};           // what is the player's own now
constexpr Color kMarkPlate{1, 0.835f, 0.29f, 0.18f};  // under the current week
constexpr Color kFadedGold{1, 0.835f, 0.29f, 0.5f};
constexpr Color kEmptyTrack{0, 0, 0, 0.45f};  // an empty progress bar

// The parent takes ownership of the child; the returned pointer is only for placing more under it.
Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position) {
  child->position = {position.x, position.y, 0};
  return parent.AddChild(std::move(child));
}

// The resources come from the parent's world, so the parent has to be attached already. That is
// why nodes here are placed first and get their labels afterwards.
Node* Label(Node& parent, const std::string& name, const std::string& text, int size, Color color, Vec2 box,
            Vec2 position, TextAnchor anchor = TextAnchor::MiddleCenter) {
  return Place(parent,
               ui::CreateLabel(parent.world()->resources(), name, kFont, text, size, color, box, anchor, 1),
               position);
}

// A captioned button whose click runs `handler`.
void PlaceButton(Node& parent, const std::string& name, const std::string& picture, Vec2 size, Vec2 position,
                 std::function<void()> handler) {
  // The node's name is also the caption, so renaming a button changes the text the player sees.
  Node* button = Place(
      parent, ui::CreateButton(parent.world()->resources(), name, picture, size, std::move(handler), "", ""),
      position);
  Label(*button, name + "Label", name, 35, Color::White(), {size.x, 100}, {0, 0})->AddOutline().effectColor =
      Color::Black();
}

// The handler of a screen's buttons: the first press answers and closes; a second
// tap in the same frame answers nobody.
std::function<void(bool)> AnswerOnce(Node* root, std::function<void(bool)> answer) {
  // Shared because each button holds its own copy of the handler: once one has used the answer,
  // the other must find it empty too.
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(answer));
  return [pending, root = Weak<Node>(root)](bool value) {
    if (!*pending) return;
    // Moved into a local, the answer outlives the handler even if destroying the root takes the
    // buttons with it. The shared one is set to nullptr explicitly, since a moved-from
    // std::function need not be empty.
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

// The middle of the popup room, or the origin when no room callback is set. A room from -300 to
// 300 across and -500 to 700 upwards gives (0, 100).
Vec2 ServiceScreens::PopupCentre() const {
  if (!_popupRoom) return {0, 0};
  const Rect room = _popupRoom();
  return {(room.xMin + room.xMax) * 0.5f, (room.yMin + room.yMax) * 0.5f};
}

// A root above everything, shading the whole visible screen and taking every touch
// that misses the popup's buttons, with the popup in the popup room.
ServiceScreens::Frame ServiceScreens::OpenFrame(const std::string& rootName, Vec2 popupSize,
                                                const std::string& title) const {
  // The orthographic size is half the visible height: 640 on a 1080 × 1920 screen gives a height
  // of 1280 and a width of 720. A screen without a height gets a square, which avoids dividing by
  // zero.
  const float height = _world.camera.orthographicSize * 2;
  const float width =
      _world.screen.height > 0 ? height * float(_world.screen.width) / float(_world.screen.height) : height;
  // Asked anew at each opening, because a box may have come or gone since the last one.
  const Color shade = _isBoxBeneath && _isBoxBeneath() ? kShadeOverBox : kShade;
  Node& root = _world.AddRoot(
      ui::CreateImage(_world.resources(), rootName, "", {width, height}, shade, ImageType::Sliced));
  Node* popup = Place(root,
                      ui::CreateImage(_world.resources(), "Popup", "Images/popup_empty", popupSize,
                                      Color::White(), ImageType::Sliced),
                      PopupCentre());
  Label(*popup, "Title", title, 43, Color::White(), {popupSize.x - 40, 80}, {0, popupSize.y * 0.5f - 60});
  return {&root, popup};
}

// There is no close button, so `answer` runs only when one of the two choices is pressed.
void ServiceScreens::ShowPermission(std::function<void(bool allow)> answer) {
  const auto [root, popup] = OpenFrame("PermissionView", {540, 420}, "Notifications");
  Place(*popup,
        ui::CreateImage(_world.resources(), "Icon", "Images/icon_alarm", {90, 90}, Color::White(),
                        ImageType::Sliced),
        {0, 60});
  Label(*popup, "Body", "Allow Vornix to tell you when free credits are ready?", 30, kBody, {460, 110},
        {0, -40});
  auto decide = AnswerOnce(root, std::move(answer));
  PlaceButton(*popup, "Allow", "Images/bt_blue", {220, 70}, {120, -145}, [decide] { decide(true); });
  PlaceButton(*popup, "Don't allow", "Images/bt_gray", {220, 70}, {-120, -145}, [decide] { decide(false); });
}

void ServiceScreens::ShowSignIn(std::function<void(bool signIn)> answer) {
  const auto [root, popup] = OpenFrame("SignInView", {540, 400}, "Game Services");
  Label(*popup, "Body", "Sign in to keep your Total Wins on the leaderboard and unlock achievements.", 30,
        kBody, {460, 160}, {0, 10});
  auto decide = AnswerOnce(root, std::move(answer));
  PlaceButton(*popup, "Sign In", "Images/bt_blue", {220, 70}, {120, -125}, [decide] { decide(true); });
  PlaceButton(*popup, "Cancel", "Images/bt_gray", {220, 70}, {-120, -125}, [decide] { decide(false); });
}

void ServiceScreens::ShowLeaderboard(const LeaderboardPage& page) {
  constexpr float kWeekHeight = 40;
  // The table's heading, its rows and a gap above the buttons.
  const float weeksHeight = page.bestWeeks.empty() ? 0 : 70 + kWeekHeight * float(page.bestWeeks.size());
  // Without weeks the popup is 340 high. Three weeks add 70 + 3 × 40 = 190, which makes 530, so
  // `top` is 265 and the buttons sit at -205.
  const float height = 340 + weeksHeight;
  const float top = height * 0.5f;
  const auto [root, popup] = OpenFrame("LeaderboardView", {540, height}, "Leaderboard");
  Label(*popup, "Name", page.name, 38, kBody, {460, 60}, {0, top - 120});
  Node* row = Place(*popup, std::make_unique<Node>("Player Row"), {0, top - 190});
  row->size = {460, 70};
  // Without a score the rank is shown as "-", whatever number `page.rank` holds.
  Label(*row, "Rank", page.score ? "#" + _culture.FormatN0(page.rank) : "-", 36, Color::White(), {90, 60},
        {-185, 0});
  Label(*row, "Player", page.playerName, 32, Color::White(), {200, 60}, {-30, 0}, TextAnchor::MiddleLeft);
  Label(*row, "Score", page.score ? _culture.FormatN0(*page.score) : "No score yet", 32, Color::White(),
        {190, 60}, {135, 0}, TextAnchor::MiddleRight);
  // With three weeks the table starts at 265 - 245 = 20 and its last row ends at -150, which
  // leaves 20 above the buttons' upper edge at -170.
  if (!page.bestWeeks.empty()) ShowBestWeeks(*popup, page.bestWeeks, top - 245, kWeekHeight);
  CloseButton(*popup, root, {-125, -top + 60});
  // Without an opener the button is left out and "Close" keeps its place on the left.
  if (_openAchievements)
    PlaceButton(*popup, "Achievements", "Images/bt_green", {230, 70}, {125, -top + 60},
                [root = Weak<Node>(root), open = _openAchievements] {
                  Destroy(root.Get());
                  open();
                });
}

// `top` is the table's upper edge and its children hang below it: the heading at -22, the rows
// from -50 down.
void ServiceScreens::ShowBestWeeks(Node& popup, const std::vector<ScoreWeek>& weeks, float top,
                                   float rowHeight) {
  Node* table = Place(popup, std::make_unique<Node>("Best Weeks"), {0, top});
  table->size = {480, 50 + rowHeight * float(weeks.size())};
  Label(*table, "Heading", "Best weeks", 30, kBody, {240, 44}, {-120, -22}, TextAnchor::MiddleLeft);
  const bool isCurrentShown =
      std::any_of(weeks.begin(), weeks.end(), [](const ScoreWeek& week) { return week.isCurrent; });
  // The legend explains the gold colour, so it appears only when one of the listed weeks has it.
  if (isCurrentShown)
    Label(*table, "Legend", "This week", 24, kGold, {200, 44}, {140, -22}, TextAnchor::MiddleRight);
  // Rows are placed by their centres: at a height of 40 they sit at -70, -110, -150 and so on.
  float y = -50 - rowHeight * 0.5f;
  // Places are counted in the order given; nothing is sorted here, so the caller has to pass the
  // best week first.
  int place = 0;
  for (const ScoreWeek& week : weeks) {
    Node* weekRow = Place(*table, std::make_unique<Node>("Week"), {0, y});
    weekRow->size = {480, rowHeight};
    if (week.isCurrent)
      Place(*weekRow,
            ui::CreateImage(_world.resources(), "Mark", "", {490, rowHeight - 4}, kMarkPlate,
                            ImageType::Simple),
            {0, 0});
    const Color color = week.isCurrent ? kGold : Color::White();
    Label(*weekRow, "Place", _culture.FormatN0(++place) + ".", 24, color, {40, rowHeight}, {-220, 0},
          TextAnchor::MiddleRight);
    Label(*weekRow, "Dates", _culture.FormatDayRange(week.firstDay, week.lastDay), 24, color,
          {300, rowHeight}, {-45, 0}, TextAnchor::MiddleLeft);
    Label(*weekRow, "Won", "+" + _culture.FormatN0(week.won), 24, color, {130, rowHeight}, {175, 0},
          TextAnchor::MiddleRight);
    y -= rowHeight;
  }
}

void ServiceScreens::ShowAchievements(const std::vector<AchievementRow>& rows) {
  // Rows that count something have a third line. "Close" sits beside the title, so
  // all ten rows fit above the banner on a 16:9 phone.
  constexpr float kRowHeight = 66, kCountingRowHeight = 84;
  // 100 above the first row and 20 below the last. Two plain rows and a counting one give 120 + 66
  // + 66 + 84 = 336.
  float height = 120;
  for (const auto& entry : rows) height += entry.count ? kCountingRowHeight : kRowHeight;
  const auto [root, popup] = OpenFrame("AchievementsView", {540, height}, "Achievements");
  const float titleY = height * 0.5f - 60;
  // Makes room for "Close" on the same line: the title now spans -250 to 30, and the button, 200
  // wide around 150, begins at 50.
  if (Node* title = popup->Find("Title")) {
    title->position.x = -110;
    title->size.x = 280;
  }
  CloseButton(*popup, root, {150, titleY});
  float top = height * 0.5f - 100;
  for (const auto& entry : rows) {
    const bool isUnlocked = entry.unlockedAt.has_value();
    const Color color = isUnlocked ? Color::White() : kFaded;
    // The same choice as in the sum for the popup's height; if the two differ, the rows overrun
    // the lower edge or leave a gap.
    const float rowHeight = entry.count ? kCountingRowHeight : kRowHeight;
    Node* row = Place(*popup, std::make_unique<Node>("Achievement"), {0, top - rowHeight * 0.5f});
    row->size = {520, rowHeight};
    // The locked icon is its own picture: the same drawing in grey with a lock.
    Place(*row,
          ui::CreateImage(_world.resources(), "Icon", isUnlocked ? entry.icon : entry.icon + "_locked",
                          {64, 64}, Color::White(), ImageType::Simple),
          {-222, 0});
    // The name and its status on the first line, the description across the row
    // below, and under it how far a counting achievement got.
    const float nameY = entry.count ? 26 : 14;
    // A counting row has its lines at 26, -3 and -30, a plain one at 14 and -15.
    Label(*row, "Name", entry.name, 28, color, {270, 32}, {-50, nameY}, TextAnchor::MiddleLeft);
    Label(*row, "Description", entry.description, 22, isUnlocked ? kBody : kFaded, {440, 26},
          {35, nameY - 29}, TextAnchor::MiddleLeft);
    // Unlock dates in the player's own time zone.
    const std::string status = isUnlocked ? LocalText(*entry.unlockedAt).substr(0, 10) : "Locked";
    Label(*row, "Status", status, 24, color, {140, 32}, {185, nameY}, TextAnchor::MiddleRight);
    if (entry.count) ShowCount(*row, *entry.count, isUnlocked, {-185, nameY - 56});
    top -= rowHeight;
  }
}

void ServiceScreens::ShowCount(Node& row, const AchievementCount& count, bool isUnlocked, Vec2 left) {
  constexpr float kTrack = 150;
  // Capped at the goal: 30 of 20 fills the track and no more, though the text still says 30. A
  // goal of zero or less gives an empty track instead of a division by zero.
  const float share = count.goal > 0 ? float(std::min(count.reached, count.goal)) / float(count.goal) : 0;
  // This node stands at the left end of the bar, so everything in it is placed to the right by
  // half its own width.
  Node* progress = Place(row, std::make_unique<Node>("Progress"), left);
  progress->size = {440, 26};
  Place(*progress,
        ui::CreateImage(_world.resources(), "Track", "", {kTrack, 10}, kEmptyTrack, ImageType::Simple),
        {kTrack * 0.5f, 0});
  // The centre moves with the width, so the fill grows from the left end: a share of 0.4 is 60
  // wide and centred at 30. At zero no fill is created.
  if (share > 0)
    Place(*progress,
          ui::CreateImage(_world.resources(), "Fill", "", {kTrack * share, 10},
                          isUnlocked ? kGold : kFadedGold, ImageType::Simple),
          {kTrack * share * 0.5f, 0});
  // The text box is 270 wide and begins 12 after the track, so its centre is at 150 + 12 + 135 =
  // 297.
  Label(*progress, "Count", "Best so far: " + _culture.FormatN0(count.reached) + " " + count.unit, 22,
        isUnlocked ? kBody : kFaded, {270, 26}, {kTrack + 12 + 135, 0}, TextAnchor::MiddleLeft);
}

}  // namespace vornix
