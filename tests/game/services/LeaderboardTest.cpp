// Sign-in, the leaderboard and achievements buttons and the reports of a spin, played
// through the harness: with the scripted client for the exact calls, and with the
// local one through its screens, as a player meets them.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/gameservices/ScriptedGameServicesClient.h"
#include "services/GPGSIds.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

// Nodes are addressed by their path from the view at the root, so a node renamed or moved in the
// screen breaks the clicks of both fixtures at this one constant.
constexpr const char* kLeaderboardButton = "GameView/BG/Button Box/Leaderboard Button";

// Reduces the recorded calls to their names in call order, so a test compares the whole sequence
// at once and an extra, missing or misplaced call fails it.
std::vector<std::string> Names(const ScriptedGameServicesClient& client) {
  std::vector<std::string> names;
  for (const auto& call : client.Calls()) names.push_back(call.name);
  return names;
}

// The fixture and the session share one client: the game calls it, and the test answers its
// sign-ins and reads its calls through the same pointer.
class ScriptedClientTest : public ::testing::Test {
 protected:
  // The session runs on the scripted client; the first frame runs the start hook.
  std::unique_ptr<GameHarness> Start(std::function<void(SecurityPlayerPrefs&)> beforeStart = {}) {
    // The lambda captures the fixture, not the client, so it hands over whatever client holds when
    // Start runs. A test may therefore put a new client in place before it calls Start.
    auto h = std::make_unique<GameHarness>(LaunchOptions{}, nullptr,
                                           [this](SessionConfig& config) { config.gameServices = client; });
    // Must come before the first frame, because the start hook reads the stored values in that
    // frame.
    if (beforeStart) beforeStart(h->prefs());
    h->Frames(1);
    return h;
  }
  std::shared_ptr<ScriptedGameServicesClient> client = std::make_shared<ScriptedGameServicesClient>();
};

TEST_F(ScriptedClientTest, StartUpSignsInSilentlyAndReportsTheLargerReadingOfTheTotal) {
  struct Case {
    const char* name;
    std::function<void(SecurityPlayerPrefs&)> store;
    long long score;
  };
  // 7,777 is stored as an int and must still be found. 5,000,000,000 is above 4,294,967,295, the
  // largest 32-bit value, so it comes back whole only from the long reading.
  const Case cases[] = {
      {"none stored", [](SecurityPlayerPrefs&) {}, 0},
      {"32-bit only", [](SecurityPlayerPrefs& p) { p.SetInt("WinAll", 7'777); }, 7'777},
      {"above 32 bits", [](SecurityPlayerPrefs& p) { p.SetLong("WinAll", 5'000'000'000LL); },
       5'000'000'000LL},
  };
  for (const auto& c : cases) {
    // A new client for each case starts with an empty call list, so calls 0 and 1 below belong to
    // this case alone.
    client = std::make_shared<ScriptedGameServicesClient>();
    // Set before Start, as the sign-in is requested in the first frame. The answer arrives within
    // that frame, so the score report is already recorded when Start returns.
    client->AnswerAtOnce(SignInStatus::Success);
    auto h = Start(c.store);
    // An assertion that ends the test, because the next lines index calls 0 and 1.
    ASSERT_EQ(Names(*client), (std::vector<std::string>{"Authenticate", "ReportScore"})) << c.name;
    EXPECT_EQ(client->Calls()[0].mode, SignInMode::NoPrompt);
    EXPECT_EQ(client->Calls()[1].score, c.score) << c.name;
    EXPECT_EQ(client->Calls()[1].id, GPGSIds::leaderboard_total_wins);
    EXPECT_EQ(h->prefs().GetString("Authenticated"), "True");
  }
}

TEST_F(ScriptedClientTest, AFailedStartUpSignInReportsNothingAndMarksNothing) {
  auto h = Start();
  // The true result shows that a sign-in was waiting for its answer; without one the test would
  // prove nothing about a failure.
  ASSERT_TRUE(client->FinishSignIn(SignInStatus::Failed));
  EXPECT_EQ(Names(*client), std::vector<std::string>{"Authenticate"});
  EXPECT_EQ(h->prefs().GetString("Authenticated"), "");
}

TEST_F(ScriptedClientTest, LeaderboardButtonWhileSignedInOpensTheScreenAndReportsNothing) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Failed);
  // Signed in by hand after a failed start, so no sign-in callback runs and a score report could
  // come only from the button press.
  client->SetSignedIn(true);
  // Drops the Authenticate call of the start-up, which leaves only what the press causes.
  client->ClearCalls();
  ASSERT_TRUE(h->Click(kLeaderboardButton));
  EXPECT_EQ(Names(*client), std::vector<std::string>{"ShowLeaderboardUI"});
  EXPECT_EQ(client->Calls()[0].id, GPGSIds::leaderboard_total_wins);
  // Checked first because back() on an empty list is undefined.
  ASSERT_FALSE(h->audio().Played().empty());
  EXPECT_EQ(h->audio().Played().back().clip, "Sounds/button");
}

TEST_F(ScriptedClientTest, SignedOutACancelledPromptDoesNothingAndTheNextPressPromptsAgain) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Failed);
  client->ClearCalls();
  ASSERT_TRUE(h->Click(kLeaderboardButton));
  ASSERT_EQ(Names(*client), std::vector<std::string>{"Authenticate"});
  EXPECT_EQ(client->Calls()[0].mode, SignInMode::CanPromptAlways);
  client->FinishSignIn(SignInStatus::Canceled);
  // Still the one Authenticate of the press: cancelling adds neither a report nor a screen.
  EXPECT_EQ(client->Calls().size(), 1u);

  // The calls are not cleared between the presses, so the list below begins with the cancelled
  // Authenticate and goes on with the second one. After the success the score is reported before
  // the leaderboard opens.
  ASSERT_TRUE(h->Click(kLeaderboardButton));
  client->FinishSignIn(SignInStatus::Success);
  EXPECT_EQ(Names(*client),
            (std::vector<std::string>{"Authenticate", "Authenticate", "ReportScore", "ShowLeaderboardUI"}));
}

TEST_F(ScriptedClientTest, AnInteractiveSignInFromTheAchievementsButtonAlsoReportsTheScore) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Failed);
  // Stored after the start-up, so the reported 1234 shows that the total is read when the sign-in
  // succeeds and not kept from the start.
  h->prefs().SetLong("WinAll", 1234);
  client->ClearCalls();
  h->game().OnAchievement();
  client->FinishSignIn(SignInStatus::Success);
  EXPECT_EQ(Names(*client), (std::vector<std::string>{"Authenticate", "ReportScore", "ShowAchievementsUI"}));
  EXPECT_EQ(client->Calls()[1].score, 1234);
}

// The end of a spin whose result is set by hand: six machines with a line of sevens
// form one group, as bet 3 with 2, 2, 2 everywhere would.
void SixSevens(Game& g) {
  // A line of sevens pays 240 x bet: 720 at bet 3, doubled to 1440 for the group, and 6 x 1440 =
  // 8640.
  g._win = 8640;
  // One list of win types for each machine, each holding the single type 2, which the tests below
  // expect to unlock triple 7.
  g._winType.assign(Game::MACHINE, std::vector<int>{2});
  g._identicals = {{0, 1, 2, 3, 4, 5}};
  g.isSpinning = true;
}

TEST_F(ScriptedClientTest, AWinWhileSignedInReportsTheNewTotalAndItsAchievements) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Success);
  h->prefs().SetLong("WinAll", 100);
  client->ClearCalls();
  SixSevens(h->game());
  h->game().UpdateResult();
  const auto calls = client->Calls();
  // One score report, six reports of triple 7 and one for the group: 1 + 6 + 1 = 8.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].name, "ReportScore");
  // The win is added to the stored total before the report, so the score is 8740 and not the old
  // 100.
  EXPECT_EQ(calls[0].score, 100 + 8640);
  // Each winning machine sends its own report, even when the achievement is the same; nothing
  // merges them.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(calls[i].id, GPGSIds::achievement_triple_7);
    EXPECT_EQ(calls[i].progress, 100.0);
  }
  EXPECT_EQ(calls[7].id, GPGSIds::achievement_sextuplets);
}

TEST_F(ScriptedClientTest, SignedOutAWinReportsNothingAndTheTotalStillGrows) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Failed);
  client->ClearCalls();
  SixSevens(h->game());
  h->game().UpdateResult();
  EXPECT_TRUE(client->Calls().empty());
  // The stored total does not depend on the services, so a later sign-in can report wins made
  // while signed out.
  EXPECT_EQ(h->prefs().GetLong("WinAll", 0), 8640);
}

TEST_F(ScriptedClientTest, EachWinTypeAndGroupSizeUnlocksItsAchievement) {
  auto h = Start();
  client->FinishSignIn(SignInStatus::Success);
  Game& g = h->game();
  client->ClearCalls();
  g._win = 10;
  // Types 1, 3, 4 and 5 each unlock one achievement, while 6 and 100 must pass without a report.
  g._winType = {{1}, {3}, {4}, {5}, {6}, {100}};  // types above 5 unlock nothing
  // Group size picks the achievement: two machines give twins, three give triplets. These indices
  // need not agree with the win types above, since the result is set by hand.
  g._identicals = {{0, 1}, {2, 3, 4}};
  g.isSpinning = true;
  g.UpdateResult();
  std::vector<std::string> ids;
  // Leaves out the score report, so the list holds just the achievements: first those of the win
  // types in machine order, then those of the groups.
  for (const auto& call : client->CallsNamed("ReportProgress")) ids.push_back(call.id);
  EXPECT_EQ(ids,
            (std::vector<std::string>{GPGSIds::achievement_super_triple, GPGSIds::achievement_triple_3bar,
                                      GPGSIds::achievement_triple_2bar, GPGSIds::achievement_triple_1bar,
                                      GPGSIds::achievement_twins, GPGSIds::achievement_triplets}));
}

// The local client, through its own screens.
class LocalClientTest : public ::testing::Test {
 protected:
  std::unique_ptr<GameHarness> Start() {
    LaunchOptions options;
    options.dataDir = dir.string();
    auto h = std::make_unique<GameHarness>(options);
    h->Frames(1);
    return h;
  }
  std::filesystem::path dir = TempDataDir();
  // The harness is a local of the test body and is gone before the fixture is destroyed, so the
  // directory is not removed under a running session.
  ~LocalClientTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(LocalClientTest, CancellingTheSignInScreenOpensNothingAndTheNextPressAsksAgain) {
  auto h = Start();
  ASSERT_TRUE(h->Click(kLeaderboardButton));
  ASSERT_TRUE(h->Find("SignInView"));
  ASSERT_TRUE(h->Click("SignInView/Popup/Cancel"));
  // An opened screen is found at once, but a closed one is looked for only after another frame.
  h->Frames(1);
  EXPECT_FALSE(h->Find("SignInView"));
  EXPECT_FALSE(h->Find("LeaderboardView"));
  EXPECT_FALSE(h->game().IsSignedIn());

  ASSERT_TRUE(h->Click(kLeaderboardButton));
  ASSERT_TRUE(h->Click("SignInView/Popup/Sign In"));
  h->Frames(1);
  EXPECT_FALSE(h->Find("SignInView"));
  // Ends the test if the screen is missing, since the lines below dereference what Find returns.
  ASSERT_TRUE(h->Find("LeaderboardView"));
  EXPECT_EQ(h->Find("LeaderboardView/Popup/Name")->GetText()->text, "Total Wins");
  EXPECT_EQ(h->Find("LeaderboardView/Popup/Player Row/Rank")->GetText()->text, "#1");
  EXPECT_EQ(h->Find("LeaderboardView/Popup/Player Row/Score")->GetText()->text, "0");
  ASSERT_TRUE(h->Click("LeaderboardView/Popup/Close"));
  h->Frames(1);
  EXPECT_FALSE(h->Find("LeaderboardView"));
}

TEST_F(LocalClientTest, TheSettingsPanelsButtonsSignInAndOpenTheirScreensAboveIt) {
  auto h = Start();
  ASSERT_TRUE(h->Click("GameView/BG/Setting"));
  ASSERT_TRUE(h->Click("CoverView/InfoView/Popup/AcievementButton"));
  ASSERT_TRUE(h->Click("SignInView/Popup/Sign In"));
  h->Frames(1);
  ASSERT_TRUE(h->Find("AchievementsView"));
  // The achievements screen lies above the settings panel, so it is closed before the panel's
  // other button is pressed.
  ASSERT_TRUE(h->Click("AchievementsView/Popup/Close"));
  h->Frames(1);
  ASSERT_TRUE(h->Click("CoverView/InfoView/Popup/LeaderboardButton"));  // signed in now: no prompt
  EXPECT_FALSE(h->Find("SignInView"));
  EXPECT_TRUE(h->Find("LeaderboardView"));
}

TEST_F(LocalClientTest, TheNextStartSignsInSilentlyAndAWinUnlocksWithItsDate) {
  {
    // The inner scope ends this session before the next one starts on the same directory.
    auto h = Start();
    h->game().OnAchievement();
    ASSERT_TRUE(h->Click("SignInView/Popup/Sign In"));
    EXPECT_TRUE(h->Find("AchievementsView"));
  }
  auto h = Start();
  // No screen was answered in this session, so the sign-in must come from the saved state.
  EXPECT_TRUE(h->game().IsSignedIn());
  SixSevens(h->game());
  h->game().UpdateResult();
  h->game().OnAchievement();
  h->Frames(1);
  ASSERT_TRUE(h->Find("AchievementsView"));
  // Rows in the order of the achievement tables: super triple, then triple 7.
  EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[1]/Name")->GetText()->text, "Triple Seven");
  EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[1]/Status")->GetText()->text, "2026-12-23");
  // The sevens unlock type 2 only, so super triple in row 0 stays locked beside the dated rows.
  EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[0]/Status")->GetText()->text, "Locked");
  EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[9]/Name")->GetText()->text, "Sextuplets");
  EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[9]/Status")->GetText()->text, "2026-12-23");
  EXPECT_EQ(h->session().Dump()["gameServicesState"]["score"], 8640);
}

TEST_F(LocalClientTest, TheScreensAndTheDumpShowThisWeeksWinsAndEachAchievementsIconAndCount) {
  auto h = Start();
  // Signing in comes before the win, so that the win is reported to the local client and counted
  // in its week.
  h->game().OnLeaderBoard();
  ASSERT_TRUE(h->Click("SignInView/Popup/Sign In"));
  h->Frames(1);
  ASSERT_TRUE(h->Click("LeaderboardView/Popup/Close"));
  h->Frames(1);
  SixSevens(h->game());
  h->game().UpdateResult();
  h->game().OnLeaderBoard();
  h->Frames(1);
  const std::string week = "LeaderboardView/Popup/Best Weeks/Week";
  ASSERT_TRUE(h->Find(week));
  EXPECT_EQ(h->Find("LeaderboardView/Popup/Best Weeks/Heading")->GetText()->text, "Best weeks");
  // The harness plays in en_US, whose weeks start on Sunday.
  EXPECT_EQ(h->Find(week + "/Dates")->GetText()->text, "Dec 20 – 26, 2026");
  EXPECT_EQ(h->Find(week + "/Won")->GetText()->text, "+8,640");
  EXPECT_TRUE(h->Find(week + "/Mark"));
  EXPECT_EQ(h->Find("LeaderboardView/Popup/Player Row/Score")->GetText()->text, "8,640");
  // The dump holds the same week unformatted: ISO dates and the plain number 8640 in place of
  // "+8,640".
  EXPECT_EQ(h->session().Dump()["gameServicesState"]["bestWeeks"],
            nlohmann::json::parse(R"([{"firstDay": "2026-12-20", "lastDay": "2026-12-26", "won": 8640,
                                       "current": true}])"));
  ASSERT_TRUE(h->Click("LeaderboardView/Popup/Close"));
  h->Frames(1);

  h->game().OnAchievement();
  h->Frames(1);
  auto icon = [&](int row) {
    return h->Find("AchievementsView/Popup/Achievement[" + std::to_string(row) + "]/Icon")
        ->GetImage()
        ->sprite->path;
  };
  EXPECT_EQ(icon(0), "Images/achievement_super_triple_locked");
  EXPECT_EQ(icon(1), "Images/achievement_triple_7");
  // A group of six unlocks sextuplets alone; the smaller sizes it contains stay locked, and their
  // icons keep the "_locked" ending.
  EXPECT_EQ(icon(5), "Images/achievement_twins_locked");
  EXPECT_EQ(icon(9), "Images/achievement_sextuplets");
  // Six machines with the same line: every achievement that counts machines has
  // seen six, whether or not it is unlocked.
  EXPECT_FALSE(h->Find("AchievementsView/Popup/Achievement[1]/Progress"));
  // Rows 5 to 9 run from twins to sextuplets, so locked and unlocked rows are both covered.
  for (int row = 5; row <= 9; ++row)
    EXPECT_EQ(h->Find("AchievementsView/Popup/Achievement[" + std::to_string(row) + "]/Progress/Count")
                  ->GetText()
                  ->text,
              "Best so far: 6 machines")
        << row;
}

}  // namespace
}  // namespace vornix::test
