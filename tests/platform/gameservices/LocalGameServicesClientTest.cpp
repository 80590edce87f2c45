// The desktop's game services: sign-in with and without the screen, the best score
// and its rank, the best weeks, achievements with their unlock time and counts, all
// kept in the game's file (also one written before the weeks were kept).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/ManualClock.h"
#include "platform/gameservices/LocalGameServicesClient.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/SqliteStatement.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The week dates expected below are counted from this moment, so moving it changes them.
const TimePoint kStart = std::chrono::sys_days{std::chrono::December / 23 / 2026} + 8h;

// Keeps what the client asked to show; the test answers the sign-in screen.
struct FakeScreens : GameServicesScreens {
  // Stays in place after it has been called, so a test can answer the same screen twice.
  std::function<void(bool)> signIn;
  int signInShown = 0;
  std::optional<LeaderboardPage> leaderboard;
  std::vector<AchievementRow> achievements;
  // Counted because an empty list could not tell "not shown" from "shown without rows"; the
  // optional does the same for the leaderboard.
  int achievementsShown = 0;

  void ShowSignIn(std::function<void(bool)> answer) override {
    ++signInShown;
    signIn = std::move(answer);
  }
  void ShowLeaderboard(const LeaderboardPage& page) override { leaderboard = page; }
  void ShowAchievements(const std::vector<AchievementRow>& rows) override {
    ++achievementsShown;
    achievements = rows;
  }
};

// Runs the client on a real SQLite file. Start stands for a launch of the game and may be called
// again in a test to see what the file kept; Commit forces pending changes out; ChangeTheFile and
// Wipe leave no client or store behind, so Start has to follow them before the client is used.
class LocalGameServicesClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together give each test a folder of its own, even when
    // several test processes run side by side.
    _folder = fs::temp_directory_path() / ("vornix-games-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_folder);
  }
  void TearDown() override {
    // The client goes before the store its table is attached to, and both go before the folder, so
    // that the file is no longer in use when it is deleted.
    client.reset();
    store.reset();
    fs::remove_all(_folder);
  }

  // A new run of the game on the same file.
  void Start(std::chrono::weekday firstDayOfWeek = std::chrono::Monday) {
    GameServicesCatalogue catalogue;
    catalogue.leaderboards = {{"LB", "Total Wins", ""}};
    // The order matters: tests read A7 as row 0 and AT as row 1.
    catalogue.achievements = {{"A7", "Triple Seven", "Win a line of sevens."},
                              {"AT", "Twins", "Two machines."}};
    Start(catalogue, firstDayOfWeek);
  }
  void Start(const GameServicesCatalogue& catalogue,
             std::chrono::weekday firstDayOfWeek = std::chrono::Monday) {
    // The former pair is taken down first, so the new store reads what the old one left and two
    // stores do not share the file.
    client.reset();
    store.reset();
    store = std::make_unique<SqlitePreferencesStore>(file());
    client = std::make_unique<LocalGameServicesClient>(clock, catalogue, "Player", firstDayOfWeek);
    // Attaching comes before the client is used, since the profile, scores and achievements go
    // through this table. A failed assertion leaves just this helper, not the test that called it.
    ASSERT_TRUE(store->Attach(client->Table()));
    client->SetScreens(&screens);
  }
  // Gives the status that arrived before Authenticate returned, or an empty optional if none did.
  // The callback writes to a local variable, so this suits requests answered at once, such as
  // NoPrompt, and not one that waits for the screen.
  std::optional<SignInStatus> SignIn(SignInMode mode) {
    std::optional<SignInStatus> result;
    client->Authenticate(mode, [&result](SignInStatus status) { result = status; });
    return result;
  }
  // Answers the sign-in screen itself, while the local variable its callback writes to is still
  // alive.
  void SignInWithScreen() {
    std::optional<SignInStatus> result;
    client->Authenticate(SignInMode::CanPromptAlways, [&result](SignInStatus status) { result = status; });
    ASSERT_TRUE(screens.signIn);
    screens.signIn(true);
    ASSERT_EQ(result, SignInStatus::Success);
  }
  // Takes the report as a function that is handed the callback, so scores and achievement progress
  // share one helper. False means either that the report was refused or that no answer came before
  // the call returned.
  bool Report(std::function<void(std::function<void(bool)>)> report) {
    bool stored = false;
    report([&stored](bool ok) { stored = ok; });
    return stored;
  }

  // Success is read from the store's state: changes still pending after Save did not reach the
  // file.
  bool Commit() {
    store->Save();
    return !store->HasPendingChanges();
  }
  // Ends the run and changes its file as another program would.
  void ChangeTheFile(const char* sql) {
    // Both are closed before the second connection opens, so the change is not mixed with the
    // game's own work on the file.
    client.reset();
    store.reset();
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(file().c_str(), &db);
    if (opened == SQLITE_OK) {
      EXPECT_TRUE(ExecSql(db, sql)) << sql;
    }
    // Runs after a failed open as well, because SQLite usually hands out a handle even then and it
    // has to be closed; closing null does nothing. The open is checked after it, so the handle is
    // released in either case.
    sqlite3_close(db);
    EXPECT_EQ(opened, SQLITE_OK);
  }
  // No file at all, as before the first start.
  void Wipe() {
    // Needed by tests that loop over cases: without it the profile, best score and weeks of one
    // case would carry into the next.
    client.reset();
    store.reset();
    fs::remove_all(_folder);
  }
  fs::path file() const { return _folder / "preferences.sqlite"; }
  void ReportScore(std::int64_t score) {
    ASSERT_TRUE(Report([&](auto done) { client->ReportScore(score, "LB", done); })) << score;
  }
  // Each week as "first day: credits", "*" marking the current one.
  std::vector<std::string> Weeks() const {
    std::vector<std::string> weeks;
    for (const ScoreWeek& week : client->Leaderboard("LB").bestWeeks) {
      const std::chrono::year_month_day first{week.firstDay};
      // The last day is inclusive: a week from Monday 12-21 ends on Sunday 12-27, six days later.
      EXPECT_EQ(week.lastDay, week.firstDay + std::chrono::days(6));
      char text[32];
      // The longest text is 7 characters for "12-28: ", 20 for the widest 64-bit number, 2 for the
      // mark and the closing zero, 30 in all. The year is left out, so 01-11 in the tests below is
      // a day in January 2027.
      std::snprintf(text, sizeof text, "%02u-%02u: %lld%s", unsigned(first.month()), unsigned(first.day()),
                    static_cast<long long>(week.won), week.isCurrent ? " *" : "");
      weeks.emplace_back(text);
    }
    return weeks;
  }

  // Members are destroyed in reverse order, so the client and the store go before the screens and
  // the clock the client was given.
  ManualClock clock{kStart};
  FakeScreens screens;
  std::unique_ptr<SqlitePreferencesStore> store;
  std::unique_ptr<LocalGameServicesClient> client;

 private:
  fs::path _folder;
};

TEST_F(LocalGameServicesClientTest, SilentSignInSucceedsOnlyOnceAProfileExists) {
  Start();
  // NoPrompt may not open the screen, so without a stored profile it can just fail.
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Failed);
  EXPECT_EQ(screens.signInShown, 0);
  EXPECT_FALSE(client->IsAuthenticated());

  SignInWithScreen();
  EXPECT_TRUE(client->IsAuthenticated());

  // The profile outlives the run but the signed-in state does not: each run has to sign in again,
  // now without the screen.
  Start();
  EXPECT_FALSE(client->IsAuthenticated());
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Success);
  EXPECT_TRUE(client->IsAuthenticated());
}

TEST_F(LocalGameServicesClientTest, CancellingTheScreenSignsNobodyInAndTheNextRequestAsksAgain) {
  Start();
  std::vector<SignInStatus> results;
  client->Authenticate(SignInMode::CanPromptAlways, [&](SignInStatus s) { results.push_back(s); });
  EXPECT_TRUE(results.empty());  // waits for the player
  screens.signIn(false);
  screens.signIn(false);  // a second tap answers nobody
  EXPECT_EQ(results, std::vector<SignInStatus>{SignInStatus::Canceled});
  EXPECT_FALSE(client->IsAuthenticated());

  client->Authenticate(SignInMode::CanPromptAlways, [&](SignInStatus s) { results.push_back(s); });
  EXPECT_EQ(screens.signInShown, 2);
  // The second request is still unanswered when this run ends, so the one answer given so far was
  // a cancel.
  Start();
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Failed);  // cancelling made no profile
}

TEST_F(LocalGameServicesClientTest, ANewSignInWhileTheScreenIsOpenTakesOverItsAnswer) {
  Start();
  int first = 0, second = 0;
  client->Authenticate(SignInMode::CanPromptAlways, [&](SignInStatus) { ++first; });
  client->Authenticate(SignInMode::CanPromptAlways, [&](SignInStatus) { ++second; });
  EXPECT_EQ(screens.signInShown, 1);
  screens.signIn(true);
  // The earlier request is dropped without any answer; it does not hear a cancel either.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(LocalGameServicesClientTest, ReportsNeedASignedInPlayer) {
  Start();
  EXPECT_FALSE(Report([&](auto done) { client->ReportScore(500, "LB", done); }));
  EXPECT_FALSE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  client->ShowAchievementsUI();
  EXPECT_EQ(screens.achievementsShown, 0);
  SignInWithScreen();
  // Checked after signing in to show that the refused reports were not held back and stored once a
  // player was there.
  EXPECT_FALSE(client->Leaderboard("LB").score.has_value());
  EXPECT_FALSE(client->Achievements()[0].unlockedAt.has_value());
}

TEST_F(LocalGameServicesClientTest, TheLeaderboardKeepsTheBestScoreAcrossRuns) {
  Start();
  SignInWithScreen();
  EXPECT_TRUE(Report([&](auto done) { client->ReportScore(500, "LB", done); }));
  // True although 300 does not beat 500: the answer says the report was accepted, not that it set
  // a new best.
  EXPECT_TRUE(Report([&](auto done) { client->ReportScore(300, "LB", done); }));
  // An unknown leaderboard is refused, and its 900 must not turn up as the score of LB.
  EXPECT_FALSE(Report([&](auto done) { client->ReportScore(900, "unknown", done); }));
  client->ShowLeaderboardUI("LB");
  ASSERT_TRUE(screens.leaderboard);
  EXPECT_EQ(screens.leaderboard->name, "Total Wins");
  EXPECT_EQ(screens.leaderboard->playerName, "Player");
  EXPECT_EQ(screens.leaderboard->score, 500);
  EXPECT_EQ(screens.leaderboard->rank, 1);

  // There is no Commit before this restart, so the score has to be in the file once the old client
  // and store are gone. The page is then read without signing in.
  Start();
  EXPECT_EQ(client->Leaderboard("LB").score, 500);
}

TEST_F(LocalGameServicesClientTest, AnAchievementKeepsItsFirstUnlockTime) {
  Start();
  SignInWithScreen();
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  // The hour between the two reports makes their times differ, so the check below can tell the
  // first unlock from the second.
  clock.Advance(1h);
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  EXPECT_FALSE(Report([&](auto done) { client->ReportProgress("nope", 100, done); }));

  Start();
  SignIn(SignInMode::NoPrompt);
  client->ShowAchievementsUI();
  ASSERT_EQ(screens.achievements.size(), 2u);
  EXPECT_EQ(screens.achievements[0].name, "Triple Seven");
  // kStart is a whole hour, so rounding down to seconds changes the type and not the moment.
  EXPECT_EQ(screens.achievements[0].unlockedAt, std::chrono::floor<std::chrono::seconds>(kStart));
  EXPECT_EQ(screens.achievements[1].name, "Twins");
  EXPECT_FALSE(screens.achievements[1].unlockedAt.has_value());
}

TEST_F(LocalGameServicesClientTest, EachWeekCountsHowFarTheReportedTotalGrewInItAndTheBestComeFirst) {
  // kStart is Wednesday 2026-12-23; weeks start on Monday.
  Start();
  SignInWithScreen();
  ReportScore(100);  // the first report ever starts the week
  ReportScore(400);
  ReportScore(250);  // lower than the best: the week keeps its best
  // The week opened at 100 and its best is 400, which makes 300; the later 250 takes nothing away.
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"12-21: 300 *"}));
  clock.Advance(std::chrono::days(5));  // Monday 2026-12-28
  ReportScore(450);                     // grew from the last week's 400
  // Now Monday 2027-01-11. The week of 01-04 had no report and gets no entry; all growth since 450
  // counts for the week of the next report, 1450 - 450 = 1000.
  clock.Advance(std::chrono::days(14));
  ReportScore(1'450);
  // Ordered by credits and not by date, so the oldest week stands between the two later ones.
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"01-11: 1000 *", "12-21: 300", "12-28: 50"}));
  ASSERT_TRUE(Commit());

  Start();
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Success);
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"01-11: 1000 *", "12-21: 300", "12-28: 50"}));
  // Moves into a week without a report: no entry is made for it, and no other week carries the
  // mark of the current one.
  clock.Advance(std::chrono::days(7));
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"01-11: 1000", "12-21: 300", "12-28: 50"}));
}

TEST_F(LocalGameServicesClientTest, AWeekStartsOnTheCulturesFirstDayInLocalTime) {
  struct Case {
    const char* name;
    std::chrono::weekday firstDay;
    std::chrono::hours localOffset;
    TimePoint utc;
    const char* week;
  };
  using std::chrono::sys_days;
  const TimePoint sunday = sys_days{std::chrono::December / 27 / 2026} + 23h + 30min;  // UTC
  // The offset decides the day before the week is looked up. 23:30 UTC on Sunday plus 1 h is 00:30
  // on Monday, which opens the week of 12-28; 22 h earlier it is 01:30 on Sunday, and minus 2 h
  // that is 23:30 on Saturday, still in the Sunday week of 12-20.
  const Case cases[] = {
      {"Monday weeks, Sunday night", std::chrono::Monday, 0h, sunday, "12-21: 0 *"},
      {"Monday weeks, already Monday locally", std::chrono::Monday, 1h, sunday, "12-28: 0 *"},
      {"Sunday weeks, Sunday night", std::chrono::Sunday, 0h, sunday, "12-27: 0 *"},
      {"Sunday weeks, still Saturday locally", std::chrono::Sunday, -2h, sunday - 22h, "12-20: 0 *"},
      {"Saturday weeks", std::chrono::Saturday, 0h, sunday, "12-26: 0 *"},
  };
  for (const auto& c : cases) {
    // Starts from no file, so that the report below is again the first ever.
    Wipe();
    clock.Set(c.utc);
    clock.SetLocalOffset(c.localOffset);
    Start(c.firstDay);
    SignInWithScreen();
    // A first report opens its week with 0 credits, which is enough to read the week's first day.
    ReportScore(10);
    EXPECT_EQ(Weeks(), std::vector<std::string>{c.week}) << c.name;
  }
}

TEST_F(LocalGameServicesClientTest, TheLeaderboardShowsTheTenBestWeeks) {
  Start();
  SignInWithScreen();
  std::int64_t total = 0;
  // Reporting 0 first sets the total that growth is counted from; otherwise the first report in
  // the loop would open its week with 0 instead of 10.
  ReportScore(total);
  for (int week = 1; week <= 12; ++week) {
    clock.Advance(std::chrono::days(7));
    // Week n adds n x 10 credits, so the weeks earn 10, 20 and so on up to 120, after a starting
    // week of 0. The ten best run from 120 down to 30, and the weeks of 20, 10 and 0 drop out.
    total += week * 10;
    ReportScore(total);
  }
  const auto weeks = client->Leaderboard("LB").bestWeeks;
  ASSERT_EQ(weeks.size(), 10u);
  EXPECT_EQ(weeks.front().won, 120);
  EXPECT_TRUE(weeks.front().isCurrent);
  EXPECT_EQ(weeks.back().won, 30);
}

TEST_F(LocalGameServicesClientTest, AFileFromBeforeTheWeeksKeepsItsScoresAndCountsWeeksFromItsBest) {
  // A file as the game wrote it before it kept weeks: the same tables but that one.
  Start();
  SignInWithScreen();
  ReportScore(700);
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  ASSERT_TRUE(Commit());
  // The new name shows where the page takes it from: Start passes "Player" again, yet the profile
  // in the file has to win.
  ChangeTheFile("DROP TABLE game_score_weeks; UPDATE game_profiles SET name = 'Old Player';");
  Start();
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Success);
  const LeaderboardPage page = client->Leaderboard("LB");
  EXPECT_EQ(page.playerName, "Old Player");
  EXPECT_EQ(page.score, 700);
  EXPECT_TRUE(page.bestWeeks.empty());
  EXPECT_TRUE(client->Achievements()[0].unlockedAt.has_value());
  ReportScore(1'000);
  // The stored best of 700 is the starting point although no week was kept: 1000 - 700 = 300.
  // Counting from zero would give 1000, and treating this as a first report would give 0.
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"12-21: 300 *"}));
  ASSERT_TRUE(Commit());
  // This row has words where a date is expected. It has to be skipped without costing the valid
  // week beside it; if it counted, 99999 credits would put it first.
  ChangeTheFile("INSERT INTO game_score_weeks VALUES(1, 'LB', 'last week', 0, 99999);");
  Start();
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Success);
  EXPECT_EQ(Weeks(), (std::vector<std::string>{"12-21: 300 *"}));
}

TEST_F(LocalGameServicesClientTest, ACountingAchievementShowsTheMostAnyOfItsKindReached) {
  GameServicesCatalogue catalogue;
  catalogue.leaderboards = {{"LB", "Total Wins", ""}};
  // A7 has no goal and no unit, so its row carries no count; the other three share the unit
  // "machines" and are counted together.
  catalogue.achievements = {{"A7", "Triple Seven", "", "Images/seven"},
                            {"A2", "Twins", "", "Images/twins", 2, "machines"},
                            {"A4", "Quadruplets", "", "Images/four", 4, "machines"},
                            {"A6", "Sextuplets", "", "Images/six", 6, "machines"}};
  Start(catalogue);
  SignInWithScreen();
  auto reached = [&] {
    std::vector<int> counts;
    // -1 marks a row without a count, which keeps it apart from a count of 0.
    for (const auto& row : client->Achievements()) counts.push_back(row.count ? row.count->reached : -1);
    return counts;
  };
  EXPECT_EQ(reached(), (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A4", 100, done); }));
  // Unlocking the one for 4 machines proves that 4 were reached, so each row of that unit shows 4:
  // A2 beyond its goal of 2, and A6 on its way to 6.
  EXPECT_EQ(reached(), (std::vector<int>{-1, 4, 4, 4}));
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A2", 100, done); }));
  // The smaller achievement, reported later, must not pull the count back from 4 to 2.
  EXPECT_EQ(reached(), (std::vector<int>{-1, 4, 4, 4}));
  const auto rows = client->Achievements();
  EXPECT_EQ(rows[3].count->goal, 6);
  EXPECT_EQ(rows[3].count->unit, "machines");
  EXPECT_EQ(rows[1].icon, "Images/twins");
}

}  // namespace
}  // namespace vornix
