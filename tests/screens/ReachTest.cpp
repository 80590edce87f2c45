// Every screen on four kinds of device, read from the dump as a player's finger and
// eye meet it: each active button takes touches over at least 48 dp on each side,
// every text of the screens the game designed itself is at least 12 sp tall (also
// after best fit has shrunk it to its box), and every popup keeps 24 dp from the
// screen's edges and the safe area.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/clock/ManualClock.h"
#include "platform/gameservices/GameServicesClient.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/TextLayout.h"
#include "services/GPGSIds.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

// The single test starts a fresh game for each pairing of a device and a screen case, answers the
// consent form where the case does not deal with it itself, lets the case's open function bring up
// its screen, and then measures it. ScreenReading does its measuring in its constructor, walking
// the JSON dump and the live node tree in step, and collects what it finds as strings instead of
// failing at once. The test turns those strings into failures afterwards, so one run lists them
// together. Sizes stay in game units until factors derived from the device's height and dpi turn
// them into pixels or dp.
constexpr float kMinTouchDp = 48;
constexpr float kMinTextSp = 12;
constexpr float kMinPopupMarginDp = 24;
// CheckPopup holds popups on these roots above the banner as well. Another screen that has to
// leave the banner free must be added by its root's name, or that check passes it by.
const std::string kServiceRoots[] = {"PermissionView", "SignInView", "LeaderboardView", "AchievementsView"};

struct Device {
  const char* name;
  int width, height;
  float dpi;
};
// A dp is dpi / 160 pixels: 48 dp is 144 pixels at 480 dpi but 96 at 320 dpi. Measured in dp, the
// first device is the shortest, with 1920 / 3 = 640, and the last the tallest, with 2048 / 2 =
// 1024.
constexpr Device kDevices[] = {
    {"1080x1920@480", 1080, 1920, 480},
    {"1080x2400@420", 1080, 2400, 420},
    {"1440x3200@560", 1440, 3200, 560},
    {"1536x2048@320", 1536, 2048, 320},
};

// The order of the roots matters: all of them are walked, but only roots[0] decides whether the
// consent form's "Box" counts as a popup and whether the banner rule applies. An open function
// gets a game that has run its first frames, and must leave its screen showing.
struct ScreenCase {
  const char* name;
  std::vector<std::string> roots;  // the roots the screen draws on
  bool isOwnDesign;                // a screen we designed: its texts are held to 12 sp
  std::function<void(GameHarness&)> open;
};

// The assertion returns from this helper only. After a failed click the calling open function goes
// on, so later failures of the same case may just be consequences of the first.
void Answer(GameHarness& h, const std::string& path) {
  ASSERT_TRUE(h.Click(path)) << path;
  h.Frames(1);
}

// A signed-in player with ten weeks of wins, the last ones across the new year, and
// achievements of both kinds unlocked.
void PlayTenWeeks(GameHarness& h) {
  // The player has to be signed in before scores are reported, and the leaderboard that opens
  // after signing in is closed again so that the case can open its own screen from the play view.
  h.game().OnLeaderBoard();
  h.Frames(1);
  Answer(h, "SignInView/Popup/Sign In");
  Answer(h, "LeaderboardView/Popup/Close");
  GameServicesClient& services = *h.game().services().gameServices;
  std::int64_t total = 0;
  for (int week = 0; week < 10; ++week) {
    // The first report is made at the starting time, so ten reports need nine advances, 63 days in
    // all. The score is a running total, which makes each report higher than the last: 1,000,000,
    // then 2,010,000, and 10,450,000 in the end.
    if (week > 0) h.session().manualClock()->Advance(std::chrono::days(7));
    total += 1'000'000 + week * 10'000;
    services.ReportScore(total, GPGSIds::leaderboard_total_wins, nullptr);
  }
  services.ReportProgress(GPGSIds::achievement_triple_7, 100, nullptr);
  services.ReportProgress(GPGSIds::achievement_quadruplets, 100, nullptr);
}

// The list is built once and shared by all devices, so the open functions keep no state and work
// only on the harness passed in. The test picks out two cases by their names, "consent form" and
// "settings panel"; renaming either here means changing it there too.
const std::vector<ScreenCase>& Screens() {
  static const std::vector<ScreenCase> screens = {
      {"play screen and banner", {"GameView", "BannerView"}, false, [](GameHarness& h) { h.Advance(1.2); }},
      {"pay table", {"GameView"}, false, [](GameHarness& h) { Answer(h, "GameView/BG/UpDown"); }},
      {"settings panel",
       {"CoverView"},
       false,
       [](GameHarness& h) {
         Answer(h, "ConsentView/Box/Consent");  // so that "Privacy Options" is offered
         h.game().ShowSettings();
         h.Frames(1);
       }},
      {"free-credits panel", {"CoverView"}, false, [](GameHarness& h) { h.game().ShowFreeCredits(); }},
      {"confirm",
       {"CoverView"},
       false,
       [](GameHarness& h) {
         h.game().ShowConfirm("Title", "Body", "TURN ON", "CLOSE", nullptr, true, "Images/icon_alarm");
       }},
      {"alert",
       {"CoverView"},
       false,
       [](GameHarness& h) { h.game().ShowAlert("Title", "Body", "OK", nullptr, true, ""); }},
      {"review prompt", {"CoverView"}, false, [](GameHarness& h) { h.game().ShowReview(true); }},
      {"game info", {"CoverView"}, true, [](GameHarness& h) { h.game().ShowGameInfo(); }},
      {"game info, odds page",
       {"CoverView"},
       true,
       [](GameHarness& h) {
         h.game().ShowGameInfo();
         h.Frames(1);
         Answer(h, "CoverView/InfoScreen/Popup/Page");
       }},
      {"statistics", {"CoverView"}, true, [](GameHarness& h) { h.game().ShowStatistics(); }},
      {"sign-in", {"SignInView"}, true, [](GameHarness& h) { h.game().OnLeaderBoard(); }},
      {"leaderboard",
       {"LeaderboardView"},
       true,
       [](GameHarness& h) {
         // A fresh player is not signed in, so the first call brings up the sign-in popup, and the
         // leaderboard follows only once that is answered.
         h.game().OnLeaderBoard();
         h.Frames(1);
         Answer(h, "SignInView/Popup/Sign In");
         h.Frames(2);
       }},
      {"achievements",
       {"AchievementsView"},
       true,
       [](GameHarness& h) {
         h.game().OnAchievement();
         h.Frames(1);
         Answer(h, "SignInView/Popup/Sign In");
         h.Frames(2);
       }},
      {"leaderboard with ten weeks",
       {"LeaderboardView"},
       true,
       [](GameHarness& h) {
         // PlayTenWeeks has already signed the player in, so the leaderboard opens directly and
         // there is no sign-in popup to answer.
         PlayTenWeeks(h);
         h.game().OnLeaderBoard();
         h.Frames(2);
       }},
      {"achievements, some unlocked",
       {"AchievementsView"},
       true,
       [](GameHarness& h) {
         PlayTenWeeks(h);
         h.game().OnAchievement();
         h.Frames(2);
       }},
      {"notification permission",
       {"PermissionView"},
       true,
       [](GameHarness&) { Game::OpenNotificationSettings(); }},
      {"consent form", {"ConsentView"}, true, [](GameHarness& h) { h.Frames(2); }},
      {"interstitial",
       {"AdView"},
       true,
       [](GameHarness& h) {
         h.Advance(1.2);
         h.game().ShowInterstitial(nullptr);
         h.Advance(2);
       }},
      {"interstitial that can be closed",
       {"AdView"},
       false,  // its texts are gone by then
       [](GameHarness& h) {
         h.Advance(1.2);
         h.game().ShowInterstitial(nullptr);
         // This stays past the five-second mark, where the case above stops at two seconds, so the
         // two cases measure different stages of the same ad.
         h.Advance(5.1);
       }},
      {"video",
       {"AdView"},
       true,
       [](GameHarness& h) {
         h.game().ShowFreeCredits();
         h.Advance(1.2);  // the panel's rewarded video has loaded
         Answer(h, "CoverView/FreeView/Popup/RewardAdButton");
         h.Advance(5.1);
       }},
      {"video asking before it closes",
       {"AdView"},
       true,
       [](GameHarness& h) {
         h.game().ShowFreeCredits();
         h.Advance(1.2);
         Answer(h, "CoverView/FreeView/Popup/RewardAdButton");
         h.Advance(8);
         Answer(h, "AdView/Close");
         // Without this check a press that closed the video at once would leave the wrong stage on
         // screen to be measured.
         ASSERT_NE(h.Find("AdView/Question"), nullptr);
       }},
  };
  return screens;
}

class ReachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _data = TempDataDir();
    _settings = _data / "reach.json";
    std::ofstream(_settings) << R"({"ads": {"consent": {"region": "EEA"}}})";
  }
  void TearDown() override { std::filesystem::remove_all(_data); }

  LaunchOptions Launch(const Device& device) const {
    LaunchOptions launch;
    // The safe area is the full screen on these devices, so the margin to it and the margin to the
    // screen's edges come to the same distance.
    launch.device =
        Screen{device.width, device.height, device.dpi, {0, 0, float(device.width), float(device.height)}};
    launch.settings = _settings.string();
    launch.notificationPermission = "denied";  // so that "Notifications" is offered
    return launch;
  }

  std::filesystem::path _data, _settings;
};

// What one screen shows, walked through the dump beside the live tree (for the fonts).
class ScreenReading {
 public:
  // The harness, device and screen case are kept by reference and must outlive the reading. The
  // counts and problems are complete as soon as the constructor returns.
  ScreenReading(GameHarness& harness, const Device& device, const ScreenCase& screen)
      : _world(harness.world()), _device(device), _screen(screen) {
    // Units are scaled from the height alone. If WIN_SIZE.y were 1280, a 1920-pixel screen at 480
    // dpi would have 1.5 pixels and 0.5 dp to a unit, and a button would need 96 units for its 48
    // dp.
    const float unitsPerPixel = harness.game().WIN_SIZE.y / float(device.height);
    _dpPerUnit = 160 / device.dpi / unitsPerPixel;
    _pixelsPerUnit = 1 / unitsPerPixel;
    const Game& game = harness.game();
    // Positions are measured from the screen's centre, so the bottom of the safe area lies half
    // its height below its middle. A safe area 1280 units high around 0 with a banner of 100 puts
    // the banner's top at -540.
    _bannerTop = game.SAFE_POSITION.y - game.SAFE_SIZE.y * 0.5f + game.BANNER_HEIGHT;
    const nlohmann::json dump = harness.session().Dump();
    const auto& roots = dump["tree"]["roots"];
    // Dump and live tree are paired by index, so no frame may run between taking the dump and
    // walking it. A root name that matches nothing is not reported here; it shows up as a button
    // count of zero in the test.
    for (size_t i = 0; i < roots.size(); ++i)
      for (const auto& name : screen.roots)
        if (roots[i]["name"] == name) Walk(roots[i], *_world.Roots()[i], {1, 1}, {0, 0});
  }

  std::vector<std::string> problems;
  int buttons = 0, texts = 0, popups = 0;

 private:
  void Walk(const nlohmann::json& j, const Node& node, Vec2 parentScale, Vec2 parentPosition) {
    // An inactive node hides its whole subtree, so returning here skips the children too. Nodes
    // waiting to be destroyed are still in the tree but no longer count.
    if (!j["active"].get<bool>() || node.IsMarkedForDestroy()) return;
    const Vec2 scale = parentScale * Vec2{j["scale"][0], j["scale"][1]};
    // The offset is multiplied by the parent's scale, not the node's own: a child at x = 10 under
    // a parent at 100 with scale 2 lands at 120. Rotation is not taken into account.
    const Vec2 position = parentPosition + Vec2{j["position"][0], j["position"][1]} * parentScale;
    if (j.contains("button") && j["button"]["interactable"].get<bool>())
      CheckButton(j, node, scale, position);
    if (_screen.isOwnDesign && j.contains("text")) CheckText(j, node, scale);
    if (j["name"] == "Popup" || (j["name"] == "Box" && _screen.roots[0] == "ConsentView"))
      CheckPopup(j, scale, position);
    for (size_t i = 0; i < j["children"].size(); ++i)
      Walk(j["children"][i], *node.Children()[i], scale, position);
  }

  void CheckButton(const nlohmann::json& j, const Node& node, Vec2 scale, Vec2 position) {
    ++buttons;
    // A touch area given in the dump replaces the drawn size, so a small picture can pass with a
    // larger area around it.
    const auto& touch = j.contains("touch") ? j["touch"] : j["size"];
    const float w = touch[0].get<float>() * std::fabs(scale.x) * _dpPerUnit;
    const float h = touch[1].get<float>() * std::fabs(scale.y) * _dpPerUnit;
    if (w < kMinTouchDp - 0.01f || h < kMinTouchDp - 0.01f)
      problems.push_back(Where(j) + " touches over " + std::to_string(w) + " x " + std::to_string(h) + " dp");
    // A finger anywhere in that area reaches the button: nothing drawn above it takes the touch.
    const Vec2 half{touch[0].get<float>() * std::fabs(scale.x) * 0.5f - 1,
                    touch[1].get<float>() * std::fabs(scale.y) * 0.5f - 1};
    // The centre and the four corners are probed. The corners are pulled in by one unit, so
    // rounding right on the border does not decide whether a point hits.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{1, 1}}) {
      const Vec2 at = position + half * corner;
      // The hit node is first resolved to the node that takes the pointer, and that one is
      // compared by identity, so another button lying over a single corner is enough to be
      // reported.
      if (Input::PointerReceiver(Input::HitTest(_world, at)) != &node)
        problems.push_back(Where(j) + " does not take a touch at " + std::to_string(at.x) + ", " +
                           std::to_string(at.y));
    }
  }

  void CheckText(const nlohmann::json& j, const Node& node, Vec2 scale) {
    const auto& text = j["text"];
    if (!text["enabled"].get<bool>() || text["text"].get<std::string>().empty()) return;
    ++texts;
    const float perUnit = std::fabs(scale.y) * _dpPerUnit;
    // One sp is taken as one dp, that is, without any enlargement of text by the user. At 0.5 dp
    // to a unit, size 24 is exactly 12 sp and size 22 is reported as 11.
    const float sp = text["fontSize"].get<float>() * perUnit;
    if (sp < kMinTextSp - 0.01f) problems.push_back(Where(j) + " is " + std::to_string(sp) + " sp");
    // Best fit may shrink it further to fit its box: lay it out as the renderer does.
    const Text* element = node.GetText();
    if (!element || !element->font || !element->bestFit) return;
    TextFonts fonts;
    fonts.regular = element->font->file;
    if (auto fallback = _world.resources().LoadFont("Fonts/Rambla-Bold")) fonts.fallback = fallback->file;
    TextParams params{element->fontSize,       element->bestFit,     element->bestFitMinSize,
                      element->bestFitMaxSize, element->lineSpacing, element->alignment};
    // The layout works on a box in whole pixels, so the node's size goes through the scale and the
    // pixel factor. The size it returns is treated as game units again below, hence the product
    // with perUnit and not with boxPerUnit.
    const float boxPerUnit = std::fabs(scale.y) * _pixelsPerUnit;
    const TextBox box{int(std::lround(node.size.x * boxPerUnit)), int(std::lround(node.size.y * boxPerUnit)),
                      boxPerUnit};
    const TextLayout layout =
        LayOutText(ParseRichText(element->text, element->richText), fonts, params, box, _fonts);
    if (float(layout.fontSize) * perUnit < kMinTextSp - 0.01f)
      problems.push_back(Where(j) + " shrinks to " + std::to_string(float(layout.fontSize) * perUnit) +
                         " sp to fit its box");
  }

  void CheckPopup(const nlohmann::json& j, Vec2 scale, Vec2 position) {
    ++popups;
    const Vec2 half = Vec2{j["size"][0], j["size"][1]} * scale * 0.5f;
    const float toPixels = _pixelsPerUnit;
    const Screen& s = _world.screen;
    // Lower-left pixel origin, as the safe area is given.
    const float left = (position.x - half.x) * toPixels + float(s.width) * 0.5f;
    const float right = (position.x + half.x) * toPixels + float(s.width) * 0.5f;
    const float bottom = (position.y - half.y) * toPixels + float(s.height) * 0.5f;
    const float top = (position.y + half.y) * toPixels + float(s.height) * 0.5f;
    const float margin = kMinPopupMarginDp * _device.dpi / 160;
    const SafeArea& safe = s.safeArea;
    // Each entry is the distance inwards from one side of the safe area, negative when the popup
    // sticks out. At 480 dpi the margin is 72 pixels; with the half pixel of tolerance 71.6 passes
    // and 71 is reported.
    const float edges[] = {left - safe.x, safe.x + safe.width - right, bottom - safe.y,
                           safe.y + safe.height - top};
    for (float edge : edges)
      if (edge < margin - 0.5f)
        problems.push_back(Where(j) + " comes " + std::to_string(edge * 160 / _device.dpi) +
                           " dp from an edge");
    // The ads keep the banner above the services' screens, so their popups stay above it.
    const bool isServiceScreen = std::find(std::begin(kServiceRoots), std::end(kServiceRoots),
                                           _screen.roots[0]) != std::end(kServiceRoots);
    if (isServiceScreen && position.y - half.y < _bannerTop - 0.5f)
      problems.push_back(Where(j) + " reaches " + std::to_string(_bannerTop - (position.y - half.y)) +
                         " units into the banner");
  }

  std::string Where(const nlohmann::json& j) const {
    return std::string(_device.name) + " " + _screen.name + ": " + j["path"].get<std::string>();
  }

  World& _world;
  const Device& _device;
  const ScreenCase& _screen;
  float _dpPerUnit = 1, _pixelsPerUnit = 1, _bannerTop = 0;
  FontCache _fonts;
};

TEST_F(ReachTest, EveryScreenHasFingerSizedButtonsReadableTextAndPopupsClearOfTheEdges) {
  for (const Device& device : kDevices) {
    for (const ScreenCase& screen : Screens()) {
      LaunchOptions launch = Launch(device);
      GameHarness harness(launch);
      harness.Frames(2);
      // The form would otherwise still be open over the screen under test. The settings case
      // answers it on its own, and a second click on a form already gone would fail. Names are
      // compared as std::string because two char pointers would be compared by address.
      if (screen.name != std::string("consent form") && harness.Find("ConsentView") &&
          screen.name != std::string("settings panel"))
        Answer(harness, "ConsentView/Box/Consent");
      screen.open(harness);
      // Some open functions run no frame themselves, so this one lets the new screen settle before
      // it is dumped.
      harness.Frames(1);
      ScreenReading reading(harness, device, screen);

      // Guards against an empty pass: a screen that never opened has no nodes to measure and so
      // would report no problems.
      EXPECT_GT(reading.buttons, 0) << device.name << " " << screen.name << ": nothing to press";
      if (screen.isOwnDesign) {
        EXPECT_GT(reading.texts, 0) << device.name << " " << screen.name;
      }
      for (const auto& problem : reading.problems) ADD_FAILURE() << problem;
    }
  }
}

}  // namespace
}  // namespace vornix::test
