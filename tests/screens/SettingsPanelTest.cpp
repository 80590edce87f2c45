// The settings panel, played through the game: its tree, the sound switch across a
// restart, the store pages, and the review question when it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/SecurityPlayerPrefs.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/url/AllowListUrlOpener.h"
#include "tests/screens/DialogFixture.h"
#include "tests/screens/PanelFixture.h"

namespace vornix::test {
namespace {

// Plays the settings panel through whole running games and checks what the player would see, hear
// and have saved. SettingsTest owns one game and the scripted random source behind it, and the
// fixtures derived from it change only the permission, the ads or the settings file. Tests that
// need a restart or several games in a row build their own harness instead. Most tests open the
// panel, clear the recorded sounds, press something, and then read the node tree, the audio log,
// the preferences or the recorded service calls.
constexpr const char* kRoot = "CoverView/InfoView";
constexpr const char* kSound = "CoverView/InfoView/Popup/Sound";
constexpr const char* kClose = "CoverView/InfoView/Popup/Close";

// Starts from the notched phone because the layout test needs a safe area that is off centre; the
// other options only replace what a fixture wants to vary.
LaunchOptions Launch(const std::string& permission, const std::string& ads, const std::string& settings) {
  LaunchOptions options = NotchedPhone();
  options.notificationPermission = permission;
  options.ads = ads;
  options.settings = settings;
  return options;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Without the notification permission unless told, so the panel offers the shortcut,
  // and without ads unless told, so closing never waits for one.
  explicit SettingsTest(const std::string& permission = "denied", const std::string& ads = "none",
                        const std::string& settings = "")
      : random(std::make_shared<ScriptedRandom>(std::vector<int>{}, 3)),
        h(Launch(permission, ads, settings), random) {
    h.Frames(1);
  }

  Game& game() { return h.game(); }
  Node* Root() { return h.Find(kRoot); }
  std::string SpriteOf(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetImage() && node->GetImage()->sprite ? node->GetImage()->sprite->path : "";
  }
  // A missing node or text comes back as a marker holding the path, so a comparison fails with a
  // readable message instead of dereferencing null.
  std::string TextOf(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }
  // Reads the addresses from the recorded "url" service calls, in the order they were made, so one
  // comparison checks number, order and target.
  std::vector<std::string> Opened() {
    std::vector<std::string> urls;
    for (auto& call : h.world().services.Calls("url")) urls.push_back(call.args.value("url", ""));
    return urls;
  }
  // Counts direct children only. Find returns a single node and could not tell one panel from two
  // of the same name. CoverView must exist, as the lookup is not checked.
  int CountUnderCover(const std::string& name) {
    int n = 0;
    for (auto& child : h.Find("CoverView")->Children()) n += child->name == name;
    return n;
  }

  // Shared with the game, so a test can push draws after the game is built. It must stay declared
  // above the harness: members are initialised in declaration order, and the harness takes it in
  // its constructor.
  std::shared_ptr<ScriptedRandom> random;
  GameHarness h;
};

TEST_F(SettingsTest, BuildsEveryElementOfTheTableInItsPlace) {
  ASSERT_TRUE(h.Click("GameView/BG/Setting"));
  Node* root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(game().isInfoView);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Loading", "Popup"}));
  // Child order is part of the check, and repeated names are expected. In the paths below a bare
  // name means the first such sibling and [1] the second, so LeaderboardButton is the leaderboard
  // and LeaderboardButton[1] is More Games.
  const std::vector<std::string> order{"Close",
                                       "Sound",
                                       "Achievement",
                                       "AcievementButton",
                                       "Leaderboard",
                                       "LeaderboardButton",
                                       "Review",
                                       "Star",
                                       "Star",
                                       "Star",
                                       "Star",
                                       "Star",
                                       "ReviewButton",
                                       "Leaderboard",
                                       "LeaderboardButton",
                                       "Version",
                                       "Notifications"};
  EXPECT_EQ(ChildNames(root->Find("Popup")), order);

  const Game& g = game();
  // With a zero offset, a panel that ignored the safe area would land in the same place and the
  // position checks would prove less.
  ASSERT_NE(g.SAFE_POSITION.y, 0) << "the fixture needs an off-centre safe area";
  // The popup sits at the safe area's centre, raised by half the banner height. With a safe y of
  // -20 and a banner of 100, for example, it would stand at -20 + 50 = 30.
  const Vec2 P{g.SAFE_POSITION.x, g.SAFE_POSITION.y + g.BANNER_HEIGHT * 0.5f};
  for (const PictureRow& row : {
           PictureRow{"", "", g.WIN_SIZE, {0, 0}, {0, 0, 0, 0.5f}},
           PictureRow{"Popup", "Images/popup_empty", {540, 840}, P},
           PictureRow{"Popup/Close", "Images/bt_close", {0, 0}, {265, 415}},
           PictureRow{"Popup/Sound", "Images/bt_green", {340, 65}, {0, 320}},
           PictureRow{"Popup/Sound/Sound Icon", "Images/icon_sound", {0, 0}, {-120, 3}},
           PictureRow{"Popup/AcievementButton", "Images/bt_blue", {350, 65}, {0, 180}},
           PictureRow{"Popup/LeaderboardButton", "Images/bt_blue", {350, 65}, {0, 50}},
           PictureRow{"Popup/ReviewButton", "Images/bt_green", {350, 65}, {0, -190}},
           PictureRow{"Popup/LeaderboardButton[1]", "Images/bt_green", {350, 65}, {0, -330}},
           PictureRow{"Popup/Notifications", "Images/bt_gray", {240, 50}, {-135, -455}},
       })
    ExpectPicture(h.world(), root, row);
  EXPECT_EQ(root->Find("Popup/Sound/Sound Icon")->GetOutline()->effectColor, Color::Black());

  // All the stars share one name, so they are collected by walking the children rather than by
  // path.
  std::vector<float> stars;
  for (auto& child : root->Find("Popup")->Children())
    if (child->name == "Star") {
      // The expected x is the star's own, so this checks only the picture and the height; the x
      // positions are compared as a list after the loop.
      ExpectPicture(h.world(), child.get(), {"", "Images/star", {0, 0}, {child->position.x, -130}});
      stars.push_back(child->position.x);
    }
  // Child order runs from right to left, in steps of 50 around the centre.
  EXPECT_EQ(stars, (std::vector<float>{100, 50, 0, -50, -100}));

  const Color text = Game::TEXT_COLOR;
  for (const TextRow& row : {
           TextRow{"Loading", "Loading...", 45, {400, 100}, P, Color::White(), std::nullopt},
           TextRow{"Popup/Sound/Sound Label", "SOUND ON", 35, {400, 100}, {10, 0}},
           TextRow{
               "Popup/Achievement", "Check your Achievements!", 30, {500, 100}, {0, 240}, text, std::nullopt},
           TextRow{"Popup/AcievementButton/AchievementLabel", "Achievements", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/Leaderboard",
                   "Check your Total Wins and Rank!",
                   30,
                   {500, 100},
                   {0, 110},
                   text,
                   std::nullopt},
           TextRow{"Popup/LeaderboardButton/LeaderboardLabel", "Leaderboard", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/Review",
                   "Please review Vornix!\nYour review encourages us to make Vornix better.",
                   30,
                   {450, 100},
                   {0, -60},
                   text,
                   std::nullopt},
           TextRow{"Popup/ReviewButton/ReviewLabel", "Write Review", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/Leaderboard[1]",
                   "Check exciting games more!",
                   30,
                   {500, 100},
                   {0, -270},
                   text,
                   std::nullopt},
           TextRow{"Popup/LeaderboardButton[1]/LeaderboardLabel", "More Games", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/Version",
                   "Ver 1.1",
                   25,
                   {200, 50},
                   {150, -390},
                   {1, 1, 1, 0.75f},
                   Color{0, 0, 0, 0.5f},
                   Game::COMMON_FONT,
                   TextAnchor::MiddleRight},
       })
    ExpectText(root, row);
}

// The second call comes while the first panel is still open, and must neither add another panel
// nor remove the one there.
TEST_F(SettingsTest, ASecondOpeningBuildsNothing) {
  game().ShowSettings();
  game().ShowSettings();
  EXPECT_EQ(CountUnderCover("InfoView"), 1);
}

// Pressing Write Review must not use itself up: two presses give two sounds and two openings.
TEST_F(SettingsTest, WriteReviewOpensTheStorePageEveryTimeAndMoreGamesTheMakersGames) {
  game().ShowSettings();
  h.audio().Clear();
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/ReviewButton"));
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/ReviewButton"));
  EXPECT_EQ(h.audio().Played().size(), 2u);
  h.audio().Clear();
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/LeaderboardButton[1]"));
  EXPECT_TRUE(h.audio().Played().empty()) << "more games plays no sound";
  // The recorded calls hold the game's own addresses; their translation into web pages is checked
  // separately through Resolve.
  EXPECT_EQ(Opened(), (std::vector<std::string>{Game::REVIEW_URL, Game::REVIEW_URL, Game::DEVELOPER_URL}));
  // Opening the store page does not count as an accepted review, neither in memory nor in the
  // preferences, so the question on closing can still come up.
  EXPECT_FALSE(game().isReview);
  EXPECT_NE(h.prefs().GetString("isReview1.1"), "True");
  // On the desktop the store addresses open as the store's web pages.
  EXPECT_EQ(AllowListUrlOpener::Resolve(Game::DEVELOPER_URL),
            "https://play.google.com/store/search?q=pub:Quillmere&c=apps");
}

// Relies on the fixture's default of a denied permission, without which the button is not built.
TEST_F(SettingsTest, NotificationsOpensTheNotificationSettings) {
  game().ShowSettings();
  h.audio().Clear();
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/Notifications"));
  EXPECT_EQ(h.audio().Played().size(), 1u);
  // On the desktop the notification settings are the game's own permission screen.
  EXPECT_NE(h.Find("PermissionView"), nullptr);
}

class GrantedSettingsTest : public SettingsTest {
 protected:
  GrantedSettingsTest() : SettingsTest("granted") {}
};

TEST_F(GrantedSettingsTest, WithThePermissionGrantedThereIsNoNotificationsButton) {
  game().ShowSettings();
  EXPECT_EQ(h.Find("CoverView/InfoView/Popup/Notifications"), nullptr);
  // Notifications would follow Version in the popup, so Version being last shows that nothing took
  // its place.
  EXPECT_EQ(ChildNames(h.Find("CoverView/InfoView/Popup")).back(), "Version");
}

// One closing of the panel: the player's state before it, the number the random source will give,
// and whether the review question should follow.
struct ReviewCase {
  const char* what;
  int spinCount;
  bool isReview;
  int draw;
  bool asked;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ReviewCase. Failures then show the case's words rather than its raw bytes.
void PrintTo(const ReviewCase& c, std::ostream* os) {
  *os << c.what;
}

// SettingsTest is a plain fixture, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class SettingsClosingTest : public SettingsTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(SettingsClosingTest, AsksForAReviewOnlyAPlayerOfMoreThanFiftySpinsWhoHasNotYet) {
  const ReviewCase& c = GetParam();
  // The state is set directly, which saves playing dozens of spins for each case.
  game()._spinCount = c.spinCount;
  game().isReview = c.isReview;
  game().ShowSettings();
  // Pushed only after the panel is open, so that the draw is there for the closing and nothing in
  // the opening can take it.
  random->Push({c.draw});
  ASSERT_TRUE(h.Click(kClose));
  // The draw is used up in every case, even with 50 spins or an accepted review, where its value
  // cannot matter. Skipping the draw in those cases would fail here.
  EXPECT_EQ(random->Remaining(), 0u);
  EXPECT_EQ(Root(), nullptr);
  EXPECT_FALSE(game().isInfoView);
  EXPECT_EQ(CountUnderCover("BG"), c.asked ? 1 : 0);
  if (c.asked) {
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "REVIEW");
  }
  game().ShowSettings();
  EXPECT_NE(Root(), nullptr) << "opens again after closing";
}

// The cases stand on both sides of each limit: 51 spins ask and 50 do not, draw 4 asks and draw 5
// does not. The last two use draw 0, so only the spin count or the accepted review can be what
// holds the question back.
INSTANTIATE_TEST_SUITE_P(Draws, SettingsClosingTest,
                         ::testing::Values(ReviewCase{"51 spins, draw 4", 51, false, 4, true},
                                           ReviewCase{"51 spins, draw 5", 51, false, 5, false},
                                           ReviewCase{"50 spins", 50, false, 0, false},
                                           ReviewCase{"review accepted", 500, true, 0, false}));

// A data folder kept across two runs of the game.
class SoundSwitchTest : public ::testing::Test {
 protected:
  // Runs after the test body, when the harnesses local to it are already gone, so no game still
  // uses the folder.
  ~SoundSwitchTest() override { std::filesystem::remove_all(dataDir); }

  static std::string SpriteAt(GameHarness& h, const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetImage() && node->GetImage()->sprite ? node->GetImage()->sprite->path : "";
  }
  // Checks the flag and the three visible parts together, since a press has to change all of them.
  // The panel must be open: the label is read without a null check.
  static void ExpectSwitch(GameHarness& h, bool on) {
    EXPECT_EQ(h.game().isSound, on);
    EXPECT_EQ(SpriteAt(h, kSound), on ? "Images/bt_green" : "Images/bt_gray");
    EXPECT_EQ(SpriteAt(h, std::string(kSound) + "/Sound Icon"),
              on ? "Images/icon_sound" : "Images/icon_mute");
    EXPECT_EQ(h.Find(std::string(kSound) + "/Sound Label")->GetText()->text, on ? "SOUND ON" : "SOUND OFF");
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own folder.
  std::filesystem::path dataDir = TempDataDir();
};

TEST_F(SoundSwitchTest, TurnsOffSilentlyTurnsOnWithAClickAndIsKeptAcrossARestart) {
  {
    // The inner block ends this game before the next one starts on the same folder, so the second
    // can know only what was saved.
    GameHarness h(NotchedPhone(dataDir.string()));
    h.Frames(1);
    h.game().ShowSettings();
    ExpectSwitch(h, true);
    h.audio().Clear();
    ASSERT_TRUE(h.Click(kSound));
    ExpectSwitch(h, false);
    // Turning the sound off makes no click, while turning it on does: the press is heard only if
    // the sound is on afterwards.
    EXPECT_TRUE(h.audio().Played().empty());
    EXPECT_EQ(h.prefs().GetString("isSound"), "False");

    ASSERT_TRUE(h.Click(kSound));
    ExpectSwitch(h, true);
    ASSERT_EQ(h.audio().Played().size(), 1u);
    EXPECT_EQ(h.audio().Played()[0].clip, "Sounds/button");
    EXPECT_EQ(h.prefs().GetString("isSound"), "True");
    // The presses go on, off, on, off. Ending on off matters because a fresh folder starts with
    // the sound on, so a setting that was not saved would show after the restart.
    ASSERT_TRUE(h.Click(kSound));
  }
  GameHarness h(NotchedPhone(dataDir.string()));
  h.Frames(1);
  h.game().ShowSettings();
  ExpectSwitch(h, false);
  h.audio().Clear();
  ASSERT_TRUE(h.Click("GameView/BG/Button Box/Bet Button"));
  EXPECT_TRUE(h.audio().Played().empty()) << "nothing plays with the sound off";
}

// --- With the house-ad network ---------------------------------------------------------

class HouseAdsSettingsTest : public SettingsTest {
 protected:
  // The permission is granted here, so the Notifications button stays out of these tests.
  explicit HouseAdsSettingsTest(const std::string& settings = "")
      : SettingsTest("granted", "house", settings) {}
};

TEST_F(HouseAdsSettingsTest, ClosingWaitsBehindLoadingForTheInterstitial) {
  // 60 spins and a draw of 0 are sure to bring the review question, which makes the moment it
  // appears visible.
  game()._spinCount = 60;
  game().ShowSettings();
  h.Advance(2);  // the interstitial loads
  random->Push({0});
  ASSERT_TRUE(h.Click(kClose));
  ASSERT_NE(h.Find("AdView/Close"), nullptr);
  // Only the popup goes at first. The panel's root stays with its Loading text until the ad is
  // closed.
  EXPECT_EQ(h.Find("CoverView/InfoView/Popup"), nullptr);
  EXPECT_EQ(TextOf("CoverView/InfoView/Loading"), "Loading...");
  game().ShowSettings();
  EXPECT_EQ(CountUnderCover("InfoView"), 1) << "no second panel while closing";
  // The draw is still waiting: the review is decided after the ad, not at the press on Close.
  EXPECT_EQ(random->Remaining(), 1u);

  h.Advance(6);
  ASSERT_TRUE(h.Click("AdView/Close"));
  EXPECT_EQ(Root(), nullptr);
  EXPECT_FALSE(game().isInfoView);
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "REVIEW");
}

TEST_F(HouseAdsSettingsTest, WithoutAConsentFormThereIsNoPrivacyOptionsButton) {
  // Without these frames the button might be missing only because no answer had come yet, and the
  // test would prove nothing.
  h.Frames(2);  // the consent answer
  game().ShowSettings();
  EXPECT_EQ(h.Find("CoverView/InfoView/Popup/Privacy Options"), nullptr);
}

// A consent region that needs the form: the ads component offers the privacy options.
class ConsentRegionTest : public HouseAdsSettingsTest {
 protected:
  // The file is written once for the suite because the fixture's constructor already starts the
  // game with its path; SetUp would run too late.
  static void SetUpTestSuite() {
    folder = TempDataDir();
    // The stream is a temporary, closed and flushed at the end of this statement, before any game
    // reads the file.
    std::ofstream(folder / "eea.json") << R"({"ads": {"consent": {"region": "EEA"}}})";
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
  ConsentRegionTest() : HouseAdsSettingsTest((folder / "eea.json").string()) {}

  static inline std::filesystem::path folder;
};

// Privacy Options keeps its place on the right, at x 140, even though no Notifications button
// stands at its left.
TEST_F(ConsentRegionTest, PrivacyOptionsStandsAloneAndOpensTheForm) {
  h.Frames(2);  // the consent answer and the start-up form
  ASSERT_NE(h.Find("ConsentView"), nullptr);
  // The start-up form has to be answered first, so that the box found at the end can only be one
  // opened from the panel.
  ASSERT_TRUE(h.Click("ConsentView/Box/Consent"));
  h.Frames(2);
  game().ShowSettings();
  ExpectPicture(h.world(), Root(), {"Popup/Privacy Options", "Images/bt_gray", {240, 50}, {140, -455}});
  ExpectText(Root(),
             {"Popup/Privacy Options/Privacy Options Label", "Privacy Options", 30, {240, 50}, {0, 3}});
  EXPECT_EQ(h.Find("CoverView/InfoView/Popup/Notifications"), nullptr) << "the permission is granted";

  h.audio().Clear();
  ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/Privacy Options"));
  EXPECT_EQ(h.audio().Played().size(), 1u);
  h.Frames(2);
  EXPECT_NE(h.Find("ConsentView/Box"), nullptr) << "the privacy-options form";
}

// With a cap on interstitials, a close inside the window finds no ad and goes straight
// on; the held load is answered once the window has passed.
TEST(CappedInterstitials, ACloseInsideTheWindowShowsNoAdAndOneAfterItDoes) {
  const auto folder = TempDataDir();
  const auto settings = folder / "capped.json";
  std::ofstream(settings) << R"({"ads": {"interstitialMinSeconds": 90}})";
  // The two lists run in parallel: shown[i] tells whether the close at closesAt[i] brings an ad.
  struct Case {
    std::vector<double> closesAt;  // seconds after the first close
    std::vector<bool> shown;
  };
  // The window is 90 seconds. A close at 30 falls inside it and one at 100 is past it. In the last
  // case the close at 30 shows nothing and must not restart the window, or 100 would be only 70
  // seconds in and be refused.
  const Case cases[] = {
      {{0, 30}, {true, false}}, {{0, 100}, {true, true}}, {{0, 30, 100}, {true, false, true}}};
  for (const auto& c : cases) {
    // A new game for each case, so the ads shown in one do not count in the next.
    GameHarness h(Launch("granted", "house", settings.string()),
                  std::make_shared<ScriptedRandom>(std::vector<int>{}, 3));
    h.Advance(2);  // both networks have answered their first loads
    const double start = h.world().time.gameTime;
    std::vector<bool> shown;
    for (double at : c.closesAt) {
      // Advances to a moment counted from the start, not by a fixed step. After 15.1 seconds spent
      // on an ad, the close at 30 needs only 14.9 more.
      h.Advance(start + at - h.world().time.gameTime);
      h.game().ShowSettings();
      ASSERT_TRUE(h.Click(kClose));
      shown.push_back(h.Find("AdView/Close") != nullptr);
      if (shown.back()) {
        h.Advance(15.1);  // past the close button and the end of a video
        ASSERT_TRUE(h.Click("AdView/Close"));
      }
      // Holds on both paths: after the ad has been closed, and at once when there was none.
      EXPECT_EQ(h.Find(kRoot), nullptr) << "the panel is gone after the close at " << at;
    }
    EXPECT_EQ(shown, c.shown) << "closes at " << ::testing::PrintToString(c.closesAt);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vornix::test
