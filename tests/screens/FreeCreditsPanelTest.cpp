// The free-credits panel, played through the game: its tree, the three countdowns,
// collecting each bonus, the video bonus's alerts, and what closing it leads to.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/adsdk/ScriptedAdsSdk.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/clock/ManualClock.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/videoads/ScriptedVideoAdNetwork.h"
#include "reels/Blink.h"
#include "reels/Number.h"
#include "reels/Timer.h"
#include "tests/screens/DialogFixture.h"
#include "tests/screens/PanelFixture.h"

namespace vornix::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Plays the free-credits panel from opening to closing on a headless game with a manual clock and
// scripted random draws. A test first sets when the hourly, daily and video bonuses fall due, then
// opens the panel, presses its buttons by node path and compares credits, saved values, sounds,
// notifications and countdown texts. Closing takes draws from the shared random source to decide
// whether an alarm or review box follows, so those tests queue their draws before pressing Close.
// Video bonus tests run without ads, with scripted ad sources put in before the game starts, or
// with the house ads.
constexpr const char* kRoot = "CoverView/FreeView";
constexpr const char* kHourlyButton = "CoverView/FreeView/Popup/HourlyButton";
// The daily button bears the same node name as the hourly one, so it is reached as the second
// sibling of that name; swapping the two in the tree would swap these paths.
constexpr const char* kDailyButton = "CoverView/FreeView/Popup/HourlyButton[1]";
constexpr const char* kVideoButton = "CoverView/FreeView/Popup/RewardAdButton";
constexpr const char* kClose = "CoverView/FreeView/Close";
// The double space belongs to the node's name; with a single one the lookup fails.
constexpr const char* kFreeCreditsButton = "GameView/BG/Button Box/Free Credits  Button";

LaunchOptions Launch(const std::string& permission, const std::string& ads) {
  LaunchOptions options = NotchedPhone();
  options.notificationPermission = permission;
  options.ads = ads;
  return options;
}

class FreeCreditsTest : public ::testing::Test {
 protected:
  // Without the notification permission unless told, so closing may offer the alarm,
  // and without ads unless told, so closing never waits for one.
  explicit FreeCreditsTest(const std::string& permission = "denied", const std::string& ads = "none",
                           const std::function<void(SessionConfig&)>& configure = {})
      : random(std::make_shared<ScriptedRandom>(std::vector<int>{}, 7)),
        h(Launch(permission, ads), random, configure) {
    h.Frames(1);  // the start hook
  }

  Game& game() { return h.game(); }
  // Reads the game's own clock, so expected times share its time base. Once a read step is set,
  // reading it here moves the clock as well.
  TimePoint Now() { return game().services().clock->UtcNow(); }
  Node* Root() { return h.Find(kRoot); }
  std::string TextOf(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }
  // Looks at the text's enabled flag, not at its content. A missing node counts as not shown, so a
  // false result does not prove that the node exists.
  bool Shown(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetText() && node->GetText()->enabled;
  }
  // Tells whether the button accepts presses; a missing node or button gives false.
  bool Live(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetButton() && node->GetButton()->interactable;
  }
  // Counts direct children alone, which is where panels and dialog boxes are put.
  int CountUnderCover(const std::string& name) {
    int n = 0;
    for (auto& child : h.Find("CoverView")->Children()) n += child->name == name;
    return n;
  }
  // Every bonus waiting for a long while, then the ones named here due a second ago.
  void SetBonuses(bool hourly, bool daily, bool video) {
    // Read once, so the three due times are measured from the same moment.
    const TimePoint now = Now();
    game().hourlyDateTime = hourly ? now - seconds(1) : now + minutes(30);
    game().dailyDateTime = daily ? now - seconds(1) : now + hours(5);
    // The video wait is the shortest at 40 seconds, so a test that advances further than that
    // finds this bonus ready too.
    game().videoAdDateTime = video ? now - seconds(1) : now + seconds(40);
  }
  Blink& FreeCreditBlink() { return *game().freeCreditBlink.Get(); }
  Number& PanelCredits() {
    return *h.Find("CoverView/FreeView/Popup/Credits/Credit Number")->GetComponent<Number>();
  }
  // The last notification sent or updated under `id` by this test's actions.
  nlohmann::json Notification(int id) {
    // Stays JSON null when no call matches, which callers detect with is_object(). Each later
    // match overwrites the earlier one, so the last wins.
    nlohmann::json found;
    for (auto& call : h.world().services.Calls("notifications"))
      if ((call.call == "Send" || call.call == "Update") && call.args.value("id", 0) == id) found = call.args;
    return found;
  }
  // Compares floats exactly. The delay tells the sounds apart: the one for collecting comes with
  // 0.1, the ticks of the counter with 0.
  int CountSounds(const std::string& clip, float volumeScale, float delay) {
    int n = 0;
    for (auto& sound : h.audio().Played())
      n += sound.clip == clip && sound.volumeScale == volumeScale && sound.delay == delay;
    return n;
  }

  // Declared before the harness because members are initialised in this order and the harness
  // takes it. The pointer is shared with the game, so draws pushed during a test reach the next
  // decision.
  std::shared_ptr<ScriptedRandom> random;
  GameHarness h;
};

// --- The tree ---------------------------------------------------------------------

TEST_F(FreeCreditsTest, BuildsEveryElementOfTheTableInItsPlace) {
  game().ShowFreeCredits();
  Node* root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(game().isFreeView);
  // Being the last child puts the panel in front of its siblings.
  EXPECT_EQ(ChildNames(h.Find("CoverView")).back(), "FreeView");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Popup", "Close"}));
  EXPECT_EQ(ChildNames(root->Find("Popup")),
            (std::vector<std::string>{"Title", "Credits", "Hourly", "HourlyButton", "Daily", "HourlyButton",
                                      "RewardAd", "RewardAdButton"}));
  // The index picks the button by order, so its children confirm that the second one really is the
  // daily one.
  EXPECT_EQ(ChildNames(root->Find("Popup/HourlyButton[1]")),
            (std::vector<std::string>{"DailyTimer", "DailyLabel"}));

  const Color fade = Game::FADE_COLOR, text = Game::TEXT_COLOR;
  const Color countdownOutline{0.39215687f, 0.3529412f, 0.3529412f, 0.3f};
  // Paths are relative to the panel's root, and the first row checks the root itself. Rows without
  // a colour leave it to the row type's default.
  for (const PictureRow& row : {
           PictureRow{"", "", game().WIN_SIZE, {0, 0}, {0, 0, 0, 0.5f}},
           PictureRow{"Popup", "Images/popup_empty", {540, 800}, {0, 0}},
           PictureRow{"Popup/Title", "Images/txt_free_credits", {0, 0}, {0, 400}},
           PictureRow{"Close", "Images/bt_close", {0, 0}, {270, 400}},
           PictureRow{"Popup/Credits", "Images/number_bg", {253, 55}, {0, 250}},
           PictureRow{"Popup/HourlyButton", "Images/bt_blue", {350, 70}, {0, 60}},
           PictureRow{"Popup/HourlyButton[1]", "Images/bt_blue", {350, 70}, {0, -120}},
           PictureRow{"Popup/RewardAdButton", "Images/bt_green", {350, 70}, {0, -320}},
       }) {
    ExpectPicture(h.world(), root, row);
  }
  // An empty path selects the root directly instead of going through Find.
  for (const char* sliced : {"", "Popup", "Popup/Credits"})
    EXPECT_EQ((*sliced ? root->Find(sliced) : root)->GetImage()->type, ImageType::Sliced) << sliced;
  for (const char* button :
       {"Close", "Popup/HourlyButton", "Popup/HourlyButton[1]", "Popup/RewardAdButton"}) {
    ASSERT_NE(root->Find(button)->GetButton(), nullptr) << button;
    EXPECT_EQ(root->Find(button)->GetButton()->transition, Transition::ColorTint) << button;
  }

  // Countdown and caption both exist in each button from the start; which one is seen is decided
  // by their enabled flags, not by building or removing nodes.
  for (const TextRow& row : {
           TextRow{"Popup/Credits/Credit Number",
                   "1,000",
                   45,
                   {210, 100},
                   {0, 5},
                   {1, 0, 0, 1},
                   Color{0.5882353f, 0, 0, 1},
                   Game::NUMBER_FONT,
                   TextAnchor::MiddleRight},
           TextRow{
               "Popup/Credits/Credits Label", "CURRENT CREDITS", 25, {200, 100}, {0, 42}, text, std::nullopt},
           TextRow{"Popup/Hourly",
                   "Collect free 200 CREDITS every hour!",
                   30,
                   {500, 100},
                   {0, 140},
                   text,
                   std::nullopt},
           TextRow{"Popup/HourlyButton/HourlyTimer",
                   "00:10:00",
                   40,
                   {400, 100},
                   {0, 5},
                   fade,
                   countdownOutline,
                   Game::NUMBER_FONT},
           TextRow{"Popup/HourlyButton/HourlyLabel", "Get 200 Credits", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/Daily",
                   "Collect free 1000 CREDITS every day!",
                   30,
                   {500, 100},
                   {0, -40},
                   text,
                   std::nullopt},
           TextRow{"Popup/HourlyButton[1]/DailyTimer",
                   "01:00:00",
                   40,
                   {400, 100},
                   {0, 5},
                   fade,
                   countdownOutline,
                   Game::NUMBER_FONT},
           TextRow{"Popup/HourlyButton[1]/DailyLabel", "Get 1000 Credits", 35, {400, 100}, {0, 0}},
           TextRow{"Popup/RewardAd",
                   "Watch a Video ad\nand get free 250 CREDITS!",
                   30,
                   {500, 100},
                   {0, -230},
                   text,
                   std::nullopt},
           TextRow{"Popup/RewardAdButton/RewardAdTimer",
                   "Next Ad in 0:00",
                   35,
                   {260, 100},
                   {0, 5},
                   fade,
                   std::nullopt},
           TextRow{"Popup/RewardAdButton/RewardAdLabel", "WATCH AD & GET 250", 35, {400, 100}, {0, 0}},
       })
    ExpectText(root, row);
}

// --- Opening ----------------------------------------------------------------------

TEST_F(FreeCreditsTest, FirstLaunchCountsDownTenMinutesAndAnHourWithTheVideoReady) {
  // Opened in the launch frame itself: the video bonus fell due at that very moment.
  game().ShowFreeCredits();
  // No time has passed since the launch, so both countdowns show their full first wait: ten
  // minutes, and one hour rather than a whole day.
  EXPECT_EQ(TextOf("CoverView/FreeView/Popup/HourlyButton/HourlyTimer"), "00:10:00");
  EXPECT_EQ(TextOf("CoverView/FreeView/Popup/HourlyButton[1]/DailyTimer"), "01:00:00");
  EXPECT_FALSE(game().isHourly);
  EXPECT_FALSE(game().isDaily);
  // Due exactly now already counts as ready; a strict comparison with the clock would leave the
  // video bonus waiting here.
  EXPECT_TRUE(game().isAdTimed);
  EXPECT_FALSE(Live(kHourlyButton));
  EXPECT_FALSE(Live(kDailyButton));
  EXPECT_TRUE(Live(kVideoButton));
  EXPECT_TRUE(Shown(std::string(kVideoButton) + "/RewardAdLabel"));
  // Countdown and caption exclude each other: the ready video bonus shows its caption, the waiting
  // hourly one its time.
  EXPECT_FALSE(Shown(std::string(kVideoButton) + "/RewardAdTimer"));
  EXPECT_TRUE(Shown(std::string(kHourlyButton) + "/HourlyTimer"));
  EXPECT_FALSE(Shown(std::string(kHourlyButton) + "/HourlyLabel"));
}

TEST_F(FreeCreditsTest, TheButtonOpensThePanelOnceAndThenOnlyClicks) {
  ASSERT_TRUE(h.Click(kFreeCreditsButton));
  ASSERT_NE(Root(), nullptr);
  // Two frames later the countdowns read a moment under ten minutes and an hour.
  EXPECT_EQ(TextOf("CoverView/FreeView/Popup/HourlyButton/HourlyTimer"), "00:09:59");
  EXPECT_EQ(TextOf("CoverView/FreeView/Popup/HourlyButton[1]/DailyTimer"), "00:59:59");

  // Forgets the sound of the first press, so the single click counted below comes from the calls
  // that follow.
  h.audio().Clear();
  // With the panel open the button's handler still clicks but opens nothing, while the direct call
  // after it adds neither a panel nor a sound.
  game().OnFreeCredits();
  game().ShowFreeCredits();
  EXPECT_EQ(CountUnderCover("FreeView"), 1);
  ASSERT_EQ(h.audio().Played().size(), 1u);
  EXPECT_EQ(h.audio().Played()[0].clip, "Sounds/button");
}

TEST_F(FreeCreditsTest, AStakeThatCannotBePaidOpensThePanelInsteadOfSpinning) {
  struct Case {
    const char* what;
    long long credit;
    const char* button;
  };
  // Both cases run in one game one after the other, so each must close its panel before the next
  // begins.
  for (const Case& c : {Case{"spin with 17 at bet 3", 17, "GameView/BG/Button Box/Spin Button"},
                        Case{"max bet with 0", 0, "GameView/BG/Button Box/Max Bet Button"}}) {
    SCOPED_TRACE(c.what);
    game()._credit = c.credit;
    game()._bet = 3;
    ASSERT_TRUE(h.Click(c.button));
    EXPECT_FALSE(game().isSpinning);
    // The refused stake must not be taken from the credit.
    EXPECT_EQ(game()._credit, c.credit);
    EXPECT_EQ(CountUnderCover("FreeView"), 1);
    // A plain number matches because 17 and 0 need no thousands separator; 1000 would read
    // "1,000".
    EXPECT_EQ(TextOf("CoverView/FreeView/Popup/Credits/Credit Number"), std::to_string(c.credit));
    // Pressed again with the panel open: no second panel.
    game().StartSpin();
    game().OnMaxBet();
    EXPECT_EQ(CountUnderCover("FreeView"), 1);
    random->Push({50, 50});  // neither the alarm nor the review prompt
    ASSERT_TRUE(h.Click(kClose));
    // If the flag stayed set, the next case could not open its panel.
    EXPECT_FALSE(game().isFreeView);
  }
}

TEST_F(FreeCreditsTest, ABonusFallingDueWhileOpenShowsItsCaptionAndStartsTheGlowAgain) {
  SetBonuses(false, false, false);
  // Overrides the half hour set just before, so the bonus falls due while the panel is open.
  game().hourlyDateTime = Now() + seconds(3);
  game().ShowFreeCredits();
  h.Frames(1);
  // The glow stands for a bonus being ready; with all three waiting it rests.
  EXPECT_TRUE(FreeCreditBlink().isPaused);
  // The due time was three seconds ahead, and this first frame has not yet begun a new whole
  // second.
  EXPECT_EQ(TextOf(std::string(kHourlyButton) + "/HourlyTimer"), "00:00:03");

  // The countdown looks at the clock when a new whole second begins.
  h.Advance(4);
  // Four seconds carry the clock past the due time at three, so a whole-second check has seen it.
  EXPECT_TRUE(game().isHourly);
  EXPECT_TRUE(Live(kHourlyButton));
  EXPECT_TRUE(Shown(std::string(kHourlyButton) + "/HourlyLabel"));
  EXPECT_FALSE(Shown(std::string(kHourlyButton) + "/HourlyTimer"));
  // The countdown's text is emptied as well as hidden.
  EXPECT_EQ(TextOf(std::string(kHourlyButton) + "/HourlyTimer"), "");
  EXPECT_FALSE(FreeCreditBlink().isPaused);
  // The daily bonus is still hours away, so one bonus falling due must not release the others.
  EXPECT_FALSE(game().isDaily);
  EXPECT_FALSE(Live(kDailyButton));
}

// --- Collecting ---------------------------------------------------------------------

struct TimedCase {
  const char* what;
  const char* button;
  const char* timer;
  // A member pointer serves twice: to read the flag, and by comparison to tell which bonus the
  // test has to make ready.
  bool Game::*flag;
  TimePoint Game::*time;
  // The name under which the next due time is saved as text.
  const char* key;
  int reward;
  TimePoint::duration wait;
  // The volume of the ticks while the panel's number counts up: 0.5 for the hourly bonus, 1 for
  // the daily one.
  float tickVolume;
  const char* restart;  // what the countdown reads a second after collecting
  int notification;
  const char* title;
};

void PrintTo(const TimedCase& c, std::ostream* os) {
  *os << c.what;
}

class TimedBonusTest : public FreeCreditsTest, public ::testing::WithParamInterface<TimedCase> {};

// Follows one collect through credit, both counters, saved values, sounds, notification and
// countdown, then lets the count-up finish and presses again.
TEST_P(TimedBonusTest, CollectPaysAtOnceCountsUpAndWaitsAgain) {
  const TimedCase& c = GetParam();
  // Makes the tested bonus the only ready one, which the later check of the paused glow relies on.
  SetBonuses(c.flag == &Game::isHourly, c.flag == &Game::isDaily, false);
  game().ShowFreeCredits();
  ASSERT_TRUE(game().*c.flag);
  const long long before = game()._credit;
  h.audio().Clear();

  ASSERT_TRUE(h.Click(c.button));
  const TimePoint collected = Now();
  EXPECT_EQ(game()._credit, before + c.reward);
  // The main counter jumps to the new credit at once, while the panel's own has it as target and
  // is still on the way there.
  EXPECT_EQ(game().creditNumber->Value(), before + c.reward);
  EXPECT_EQ(PanelCredits().Target(), before + c.reward);
  EXPECT_LT(PanelCredits().Value(), before + c.reward);
  // The default of -1 makes a value that was never saved fail the comparison.
  EXPECT_EQ(game().prefs().GetLong("Credit", -1), before + c.reward);
  // The new wait runs from the collect, not from the old due time. That lay a second in the past,
  // so adding an hour to it would come out a second early.
  EXPECT_EQ(game().*c.time, collected + c.wait);
  EXPECT_EQ(game().prefs().GetString(c.key), game().DateTimeText(collected + c.wait));
  EXPECT_EQ(CountSounds("Sounds/credit", 1, 0.1f), 1);
  EXPECT_EQ(CountSounds("Sounds/button", 1, 0), 1);
  // Due when the bonus is: the headless clock stands still within the frame, so the
  // whole wait (3600 s, 86400 s) is left.
  const auto notification = Notification(c.notification);
  ASSERT_TRUE(notification.is_object()) << "no notification " << c.notification;
  EXPECT_EQ(notification["title"], c.title);
  EXPECT_EQ(notification["text"], "💎Tap to Play!");
  EXPECT_EQ(notification["fireTimeUtc"], IsoUtcText(collected + c.wait));

  EXPECT_FALSE(game().*c.flag);
  EXPECT_FALSE(Live(c.button));
  EXPECT_TRUE(Shown(std::string(c.button) + "/" + c.timer));
  // The last ready bonus is gone: the glow pauses at once.
  EXPECT_TRUE(FreeCreditBlink().isPaused);

  h.Advance(1);
  EXPECT_EQ(TextOf(std::string(c.button) + "/" + c.timer), c.restart);
  h.Advance(2);
  // Three seconds after the collect the count-up has reached its target.
  EXPECT_EQ(PanelCredits().Value(), before + c.reward);
  EXPECT_GT(CountSounds("Sounds/credit", c.tickVolume, 0), 0);
  // Looks for the other bonus's tick volume, so ticks played at the wrong loudness are caught and
  // not just missing ones.
  EXPECT_EQ(CountSounds("Sounds/credit", c.tickVolume == 1 ? 0.5f : 1.0f, 0), 0);

  // A second press while waiting changes nothing.
  const long long after = game()._credit;
  // The press is delivered although the button no longer accepts it, so the unchanged credit shows
  // that it was ignored.
  ASSERT_TRUE(h.Click(c.button));
  EXPECT_EQ(game()._credit, after);
}

// On a system clock the handler's reads come a moment apart: the countdown restarts a
// second short of the whole wait and the notification is due in whole seconds
// truncated (3599 s after an hourly collect, 86399 s after a daily one).
TEST_P(TimedBonusTest, OnAMovingClockTheWaitIsTruncatedToWholeSeconds) {
  const TimedCase& c = GetParam();
  SetBonuses(c.flag == &Game::isHourly, c.flag == &Game::isDaily, false);
  game().ShowFreeCredits();
  // From here each read moves the clock by a microsecond. It is set after opening, so just the
  // collect is affected.
  h.session().manualClock()->SetReadStep(std::chrono::microseconds(1));
  // Taken before the press, so the handler's own reads come later. An hourly wait then measures a
  // little under 3600 seconds and is cut to 3599, which gives the one second subtracted below.
  const TimePoint pressed = Now();

  ASSERT_TRUE(h.Click(c.button));
  // Read straight after the click, without advancing: the missing microseconds alone turn
  // "01:00:00" into "00:59:59".
  EXPECT_EQ(TextOf(std::string(c.button) + "/" + c.timer), c.restart);
  const auto notification = Notification(c.notification);
  ASSERT_TRUE(notification.is_object()) << "no notification " << c.notification;
  EXPECT_EQ(notification["fireTimeUtc"], IsoUtcText(pressed + c.wait - seconds(1)));
}

INSTANTIATE_TEST_SUITE_P(Bonuses, TimedBonusTest,
                         ::testing::Values(TimedCase{"hourly", kHourlyButton, "HourlyTimer", &Game::isHourly,
                                                     &Game::hourlyDateTime, "hourly", 200, minutes(60), 0.5f,
                                                     "00:59:59", 101, "💎Free Credits🎁 are now available!"},
                                           TimedCase{"daily", kDailyButton, "DailyTimer", &Game::isDaily,
                                                     &Game::dailyDateTime, "daily", 1000, hours(24), 1.0f,
                                                     "23:59:59", 102,
                                                     "💎1000 Bonus Credits🎁 are now available!"}));

// A bonus on top of the highest credit stops there instead of wrapping.
TEST_F(FreeCreditsTest, BonusAtTheCreditLimitStaysThere) {
  SetBonuses(true, false, false);
  // Adding 200 to this value would overflow a signed 64-bit number, so the sum has to be limited
  // before it is formed.
  game()._credit = std::numeric_limits<long long>::max();
  game().ShowFreeCredits();
  ASSERT_TRUE(h.Click(kHourlyButton));
  EXPECT_EQ(game()._credit, std::numeric_limits<long long>::max());
  EXPECT_EQ(game().prefs().GetLong("Credit", -1), std::numeric_limits<long long>::max());
}

TEST_F(FreeCreditsTest, CollectingWhileAnotherBonusIsReadyKeepsTheGlow) {
  // Two bonuses are ready; collecting the hourly one leaves the video one, and the glow may pause
  // only when none is left.
  SetBonuses(true, false, true);
  game().ShowFreeCredits();
  ASSERT_TRUE(h.Click(kHourlyButton));
  h.Frames(2);
  EXPECT_FALSE(FreeCreditBlink().isPaused);
}

// The fixture's default is no ads, so the bonus is due but there is no video to show.
TEST_F(FreeCreditsTest, VideoBonusWithNothingLoadedSaysNotReadyAndChangesNothing) {
  SetBonuses(false, false, true);
  game().ShowFreeCredits();
  const long long before = game()._credit;
  ASSERT_TRUE(h.Click(kVideoButton));
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "Not Ready");
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Body"), "Video Ads not ready yet. Please try a little later.");
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Ok/OkLabel"), "OK");
  EXPECT_EQ(h.Find("CoverView/BG/Popup/Icon"), nullptr);
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(game()._credit, before);
  // The bonus is not used up by the failed attempt, so the player can press again later.
  EXPECT_TRUE(game().isAdTimed);
  EXPECT_TRUE(Live(kVideoButton));
}

// --- Closing ------------------------------------------------------------------------

TEST_F(FreeCreditsTest, ClosingShowsTheCreditsAndRemovesThePanel) {
  game().ShowFreeCredits();
  // Changed behind the counter's back, so the main counter can show it only if closing refreshes
  // it.
  game()._credit = 4321;
  // Both draws are too high to offer anything: the alarm needs at most 32 and the review at most
  // 4.
  random->Push({50, 50});
  ASSERT_TRUE(h.Click(kClose));
  EXPECT_EQ(game().creditNumber->Value(), 4321);
  EXPECT_FALSE(game().isFreeView);
  EXPECT_EQ(Root(), nullptr);
  EXPECT_EQ(CountUnderCover("BG"), 0);
  // Opening again works only if closing cleared the flag that blocks a second panel.
  game().ShowFreeCredits();
  EXPECT_NE(Root(), nullptr);
}

struct ClosingCase {
  const char* what;
  const char* permission;
  bool bothTimedReady;
  // Queued in the order in which closing draws: the alarm's first, then the review's. A list with
  // one number is for a case where one of the two is skipped.
  std::vector<int> draws;
  // True when the player has already accepted a review, which spares the review's draw.
  bool isReview;
  int playCount;        // stored when not 0
  const char* offered;  // title of the box that closing leaves, or "" for none
};

void PrintTo(const ClosingCase& c, std::ostream* os) {
  *os << c.what;
}

class FreeCreditsClosingTest : public FreeCreditsTest, public ::testing::WithParamInterface<ClosingCase> {
 protected:
  // The permission is a launch option, so it must be known before the game starts. GetParam is
  // static, which allows calling it before the parameter base is constructed.
  FreeCreditsClosingTest() : FreeCreditsTest(GetParam().permission) {}
};

TEST_P(FreeCreditsClosingTest, OffersTheAlarmOrTheReviewOrNothing) {
  const ClosingCase& c = GetParam();
  SetBonuses(c.bothTimedReady, c.bothTimedReady, false);
  game().isReview = c.isReview;
  if (c.playCount) game().prefs().SetInt("PlayCount", c.playCount);
  game().ShowFreeCredits();
  // Queued after opening, so that nothing before the press on Close can use the draws up.
  random->Push(c.draws);
  ASSERT_TRUE(h.Click(kClose));
  // Makes the number of draws part of the test: a skipped decision leaves a value behind and fails
  // here.
  EXPECT_EQ(random->Remaining(), 0u) << "draws left over";
  EXPECT_EQ(Root(), nullptr);
  EXPECT_FALSE(game().isFreeView);
  if (*c.offered) {
    EXPECT_EQ(CountUnderCover("BG"), 1);
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), c.offered);
  } else {
    EXPECT_EQ(CountUnderCover("BG"), 0);
  }
}

// The pairs mark the limits: 32 offers the alarm and 33 does not; 4 asks for a review and 5 does
// not; 51 plays are enough and 50 are not. With permission granted, the 0 is still drawn but
// offers nothing. With both bonuses ready, the single 0 goes to the review, which the missing play
// count then rules out.
INSTANTIATE_TEST_SUITE_P(
    Draws, FreeCreditsClosingTest,
    ::testing::Values(
        ClosingCase{"alarm at a draw of 32", "denied", false, {32}, false, 0, "Free Credits Alarm<i>!</i>"},
        ClosingCase{"permission granted: no alarm", "granted", false, {0, 50}, false, 0, ""},
        ClosingCase{"no alarm at 33, empty store: no review", "denied", false, {33, 0}, false, 0, ""},
        ClosingCase{"both bonuses ready: no alarm draw", "denied", true, {0}, false, 0, ""},
        ClosingCase{
            "stored play count over 50 and a draw of 4", "denied", false, {33, 4}, false, 51, "REVIEW"},
        ClosingCase{"play count 50 is not enough", "denied", false, {33, 0}, false, 50, ""},
        ClosingCase{"a draw of 5 asks nobody", "denied", false, {33, 5}, false, 51, ""},
        ClosingCase{"an accepted review: no draw", "denied", false, {33}, true, 51, ""}));

TEST_F(FreeCreditsTest, TheAlarmTurnsOnThroughTheNotificationSettings) {
  SetBonuses(false, false, false);
  game().ShowFreeCredits();
  // A draw of 0 is well under the alarm's limit, so closing leaves the alarm box for the next
  // click.
  random->Push({0});
  ASSERT_TRUE(h.Click(kClose));
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(CountUnderCover("BG"), 0);
  // On the desktop the notification settings are the game's own permission screen.
  EXPECT_NE(h.Find("PermissionView"), nullptr);
}

TEST_F(FreeCreditsTest, TheAlarmsCloseButtonOnlyClosesIt) {
  SetBonuses(false, false, false);
  game().ShowFreeCredits();
  random->Push({0});
  ASSERT_TRUE(h.Click(kClose));
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Body"),
            "You can get notified when the next Free Credits are available.");
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Ok/OkLabel"), "TURN ON");
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Cancel/CancelLabel"), "CLOSE");
  ASSERT_NE(h.Find("CoverView/BG/Popup/Icon"), nullptr);
  EXPECT_EQ(h.Find("CoverView/BG/Popup/Icon")->GetImage()->sprite->path, "Images/icon_alarm");
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Cancel"));
  EXPECT_EQ(CountUnderCover("BG"), 0);
  // Declining must not lead to the permission screen that "TURN ON" opens.
  EXPECT_EQ(h.Find("PermissionView"), nullptr);
}

// --- Every answer of the rewarded ad, with scripted ad sources ---------------------------

enum class VideoAnswer {
  SdkEarned,
  // Closed with neither a reward nor an error, the one answer in the table that grants nothing.
  SdkClosedEarly,
  SdkFailedToOpen,
  NetworkCompleted,
  NetworkSkipped,
  NetworkFailed
};

struct VideoAnswerCase {
  const char* what;
  VideoAnswer answer;
  bool granted;
};

void PrintTo(const VideoAnswerCase& c, std::ostream* os) {
  *os << c.what;
}

// Made before the game, which takes them at its start.
struct ScriptedAdSources {
  // Shared pointers, so the test can still deliver answers through the same objects after the
  // configuration has received them.
  std::shared_ptr<ScriptedAdsSdk> sdk = std::make_shared<ScriptedAdsSdk>();
  std::shared_ptr<ScriptedVideoAdNetwork> network = std::make_shared<ScriptedVideoAdNetwork>();
};

// The sources are the first base because bases are constructed in the listed order: the game
// starts inside the FreeCreditsTest constructor and needs both objects by then.
class VideoAnswerTest : protected ScriptedAdSources,
                        public FreeCreditsTest,
                        public ::testing::WithParamInterface<VideoAnswerCase> {
 protected:
  VideoAnswerTest()
      : FreeCreditsTest("granted", "none", [this](SessionConfig& config) {
          // Runs while the game is being set up and puts the scripted sources in, although the
          // launch options ask for no ads.
          config.adsSdk = sdk;
          config.videoAdNetwork = network;
        }) {}
};

// Delivers one answer per case and expects either the full grant with its alert or no change at
// all.
TEST_P(VideoAnswerTest, AnyAnswerGrantsTheBonusAndNoAnswerChangesNothing) {
  const VideoAnswerCase& c = GetParam();
  // Decides which source gets a loaded ad. The other stays empty, so the press has one place to
  // take its video from.
  const bool fromSdk = c.answer == VideoAnswer::SdkEarned || c.answer == VideoAnswer::SdkClosedEarly ||
                       c.answer == VideoAnswer::SdkFailedToOpen;
  SetBonuses(false, false, true);
  game().ShowFreeCredits();
  std::shared_ptr<ScriptedRewardedAd> ad;
  if (fromSdk) {
    ad = sdk->DeliverRewardedLoaded();
    ASSERT_TRUE(ad);
  } else {
    ASSERT_TRUE(network->DeliverLoaded("Android_Rewarded"));
  }
  const long long before = game()._credit;

  ASSERT_TRUE(h.Click(kVideoButton));
  switch (c.answer) {
    case VideoAnswer::SdkEarned:
      // An earned reward is followed by the closing, and the pair must pay once: the credit grows
      // by one reward and a single box opens.
      ad->DeliverEarned();
      ad->DeliverClosed();
      break;
    case VideoAnswer::SdkClosedEarly:
      ad->DeliverClosed();
      break;
    case VideoAnswer::SdkFailedToOpen:
      ad->DeliverFailedToOpen();
      break;
    case VideoAnswer::NetworkCompleted:
      ASSERT_TRUE(network->DeliverShowCompleted("Android_Rewarded", VideoAdCompletion::Completed));
      break;
    case VideoAnswer::NetworkSkipped:
      ASSERT_TRUE(network->DeliverShowCompleted("Android_Rewarded", VideoAdCompletion::Skipped));
      break;
    case VideoAnswer::NetworkFailed:
      ASSERT_TRUE(network->DeliverShowFailed("Android_Rewarded"));
      break;
  }
  h.Frames(1);

  const long long expected = before + (c.granted ? Game::AD_REWARD : 0);
  EXPECT_EQ(game()._credit, expected);
  // The default is the old credit, so the case without a grant passes even if nothing was ever
  // saved.
  EXPECT_EQ(game().prefs().GetLong("Credit", before), expected);
  EXPECT_EQ(CountUnderCover("BG"), c.granted ? 1 : 0);
  if (c.granted) {
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "CREDITS<i>!</i>");
  }
  // The bonus stays ready until "COLLECT"; without an answer the player may try again.
  EXPECT_TRUE(game().isAdTimed);
  EXPECT_TRUE(Live(kVideoButton));
}

// A skipped video and a failure to show pay like a completed one; what pays nothing is an SDK ad
// closed before its reward.
INSTANTIATE_TEST_SUITE_P(
    Answers, VideoAnswerTest,
    ::testing::Values(VideoAnswerCase{"ads SDK: reward earned", VideoAnswer::SdkEarned, true},
                      VideoAnswerCase{"ads SDK: closed before the reward", VideoAnswer::SdkClosedEarly,
                                      false},
                      VideoAnswerCase{"ads SDK: failed to open", VideoAnswer::SdkFailedToOpen, true},
                      VideoAnswerCase{"network: completed", VideoAnswer::NetworkCompleted, true},
                      VideoAnswerCase{"network: skipped", VideoAnswer::NetworkSkipped, true},
                      VideoAnswerCase{"network: failed to show", VideoAnswer::NetworkFailed, true}));

// --- With the house-ad network ---------------------------------------------------------

class HouseAdsTest : public FreeCreditsTest {
 protected:
  HouseAdsTest() : FreeCreditsTest("granted", "house") {}
  // The ad's Close button stands for the ad itself.
  bool AdOnScreen() { return h.Find("AdView/Close") != nullptr; }
};

TEST_F(HouseAdsTest, TheVideoBonusPaysAfterTheAdAndCountsOnCollect) {
  SetBonuses(false, false, true);
  game().ShowFreeCredits();
  h.Advance(2);  // the rewarded ads load
  const long long before = game()._credit;
  ASSERT_TRUE(h.Click(kVideoButton));
  ASSERT_TRUE(AdOnScreen());
  h.Advance(16);  // the whole video; the reward comes at its end
  ASSERT_TRUE(h.Click("AdView/Close"));
  EXPECT_FALSE(AdOnScreen());

  // Granted and saved, but shown only on "COLLECT".
  const TimePoint rewarded = game().videoAdDateTime - minutes(1);
  EXPECT_EQ(game()._credit, before + 250);
  EXPECT_EQ(game().prefs().GetLong("Credit", -1), before + 250);
  EXPECT_EQ(game().prefs().GetString("video"), game().DateTimeText(game().videoAdDateTime));
  EXPECT_LE(rewarded, Now());
  // Both counters still show the old credit while the credit itself and its saved copy are already
  // higher.
  EXPECT_EQ(game().creditNumber->Value(), before);
  EXPECT_EQ(PanelCredits().Value(), before);
  // The new due time is stored, yet the bonus keeps counting as ready until the box is answered.
  EXPECT_TRUE(game().isAdTimed);
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "CREDITS<i>!</i>");
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Body"), "You've earned 250 credits.");
  EXPECT_EQ(h.Find("CoverView/BG/Popup/Icon")->GetImage()->sprite->path, "Images/icon_cherry");

  h.audio().Clear();
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(game().creditNumber->Value(), before + 250);
  EXPECT_EQ(PanelCredits().Target(), before + 250);
  EXPECT_EQ(CountSounds("Sounds/credit", 1, 0.1f), 1);
  EXPECT_FALSE(game().isAdTimed);
  EXPECT_FALSE(Live(kVideoButton));
  EXPECT_TRUE(Shown(std::string(kVideoButton) + "/RewardAdTimer"));
  EXPECT_EQ(TextOf(std::string(kVideoButton) + "/RewardAdTimer"),
            "Next Ad in " + Timer::FormatRemaining(Timer::Ticks(game().videoAdDateTime) - Timer::Ticks(Now()),
                                                   Timer::MINUTES_SECONDS));
  h.Advance(2);
  EXPECT_GT(CountSounds("Sounds/credit", 1, 0), 0);

  // Ready again a minute after the reward.
  h.Advance(60);
  // More than a minute has passed since the reward, even without the time spent before "COLLECT".
  EXPECT_TRUE(game().isAdTimed);
  EXPECT_TRUE(Live(kVideoButton));

  // A video was watched: closing shows no interstitial, loaded as one is.
  random->Push({50});
  ASSERT_TRUE(h.Click(kClose));
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Root(), nullptr);
  EXPECT_FALSE(game().isFreeView);
}

TEST_F(HouseAdsTest, ClosingWithoutAVideoShowsTheInterstitialFirst) {
  SetBonuses(false, false, false);
  game().ShowFreeCredits();
  h.Advance(2);  // the interstitial loads
  // Queued before the ad so that the check further down can tell whether it is used too early.
  random->Push({50});
  ASSERT_TRUE(h.Click(kClose));
  ASSERT_TRUE(AdOnScreen());
  // The shade waits under the ad; no second panel meanwhile.
  EXPECT_NE(Root(), nullptr);
  // The popup goes at once and the root with its shade stays, which also keeps the panel counted
  // as open.
  EXPECT_EQ(h.Find("CoverView/FreeView/Popup"), nullptr);
  EXPECT_TRUE(game().isFreeView);
  // With no credit a spin would normally open this panel, so both ways to a second one are tried
  // under the ad.
  game()._credit = 0;
  game().OnFreeCredits();
  game().StartSpin();
  EXPECT_EQ(CountUnderCover("FreeView"), 1);
  EXPECT_EQ(random->Remaining(), 1u) << "nothing drawn before the ad closes";

  h.Advance(6);
  ASSERT_TRUE(h.Click("AdView/Close"));
  // Closing the ad resumes what closing the panel began: the draw is made and the shade removed.
  EXPECT_EQ(random->Remaining(), 0u);
  EXPECT_EQ(Root(), nullptr);
  EXPECT_FALSE(game().isFreeView);
}

}  // namespace
}  // namespace vornix::test
