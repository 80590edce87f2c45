// The desktop's game services: sign-in with and without the screen, the best score
// and its rank, achievements with their unlock time, all kept in the game's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock/ManualClock.h"
#include "platform/gameservices/LocalGameServicesClient.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const TimePoint kStart = std::chrono::sys_days{std::chrono::December / 23 / 2026} + 8h;

// Keeps what the client asked to show; the test answers the sign-in screen.
struct FakeScreens : GameServicesScreens {
  std::function<void(bool)> signIn;
  int signInShown = 0;
  std::optional<LeaderboardPage> leaderboard;
  std::vector<AchievementRow> achievements;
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

class LocalGameServicesClientTest : public testing::Test {
 protected:
  void SetUp() override {
    _folder = fs::temp_directory_path() / ("vornix-games-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_folder);
  }
  void TearDown() override {
    client.reset();
    store.reset();
    fs::remove_all(_folder);
  }

  // A new run of the game on the same file.
  void Start() {
    client.reset();
    store.reset();
    store = std::make_unique<SqlitePreferencesStore>(_folder / "preferences.sqlite");
    GameServicesCatalogue catalogue;
    catalogue.leaderboards = {{"LB", "Total Wins", ""}};
    catalogue.achievements = {{"A7", "Triple Seven", "Win a line of sevens."},
                              {"AT", "Twins", "Two machines."}};
    client = std::make_unique<LocalGameServicesClient>(clock, catalogue, "Player");
    ASSERT_TRUE(store->Attach(client->Table()));
    client->SetScreens(&screens);
  }
  std::optional<SignInStatus> SignIn(SignInMode mode) {
    std::optional<SignInStatus> result;
    client->Authenticate(mode, [&result](SignInStatus status) { result = status; });
    return result;
  }
  void SignInWithScreen() {
    std::optional<SignInStatus> result;
    client->Authenticate(SignInMode::CanPromptAlways, [&result](SignInStatus status) { result = status; });
    ASSERT_TRUE(screens.signIn);
    screens.signIn(true);
    ASSERT_EQ(result, SignInStatus::Success);
  }
  bool Report(std::function<void(std::function<void(bool)>)> report) {
    bool stored = false;
    report([&stored](bool ok) { stored = ok; });
    return stored;
  }

  ManualClock clock{kStart};
  FakeScreens screens;
  std::unique_ptr<SqlitePreferencesStore> store;
  std::unique_ptr<LocalGameServicesClient> client;

 private:
  fs::path _folder;
};

TEST_F(LocalGameServicesClientTest, SilentSignInSucceedsOnlyOnceAProfileExists) {
  Start();
  EXPECT_EQ(SignIn(SignInMode::NoPrompt), SignInStatus::Failed);
  EXPECT_EQ(screens.signInShown, 0);
  EXPECT_FALSE(client->IsAuthenticated());

  SignInWithScreen();
  EXPECT_TRUE(client->IsAuthenticated());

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
  EXPECT_FALSE(client->Leaderboard("LB").score.has_value());
  EXPECT_FALSE(client->Achievements()[0].unlockedAt.has_value());
}

TEST_F(LocalGameServicesClientTest, TheLeaderboardKeepsTheBestScoreAcrossRuns) {
  Start();
  SignInWithScreen();
  EXPECT_TRUE(Report([&](auto done) { client->ReportScore(500, "LB", done); }));
  EXPECT_TRUE(Report([&](auto done) { client->ReportScore(300, "LB", done); }));
  EXPECT_FALSE(Report([&](auto done) { client->ReportScore(900, "unknown", done); }));
  client->ShowLeaderboardUI("LB");
  ASSERT_TRUE(screens.leaderboard);
  EXPECT_EQ(screens.leaderboard->name, "Total Wins");
  EXPECT_EQ(screens.leaderboard->playerName, "Player");
  EXPECT_EQ(screens.leaderboard->score, 500);
  EXPECT_EQ(screens.leaderboard->rank, 1);

  Start();
  EXPECT_EQ(client->Leaderboard("LB").score, 500);
}

TEST_F(LocalGameServicesClientTest, AnAchievementKeepsItsFirstUnlockTime) {
  Start();
  SignInWithScreen();
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  clock.Advance(1h);
  EXPECT_TRUE(Report([&](auto done) { client->ReportProgress("A7", 100, done); }));
  EXPECT_FALSE(Report([&](auto done) { client->ReportProgress("nope", 100, done); }));

  Start();
  SignIn(SignInMode::NoPrompt);
  client->ShowAchievementsUI();
  ASSERT_EQ(screens.achievements.size(), 2u);
  EXPECT_EQ(screens.achievements[0].name, "Triple Seven");
  EXPECT_EQ(screens.achievements[0].unlockedAt, std::chrono::floor<std::chrono::seconds>(kStart));
  EXPECT_EQ(screens.achievements[1].name, "Twins");
  EXPECT_FALSE(screens.achievements[1].unlockedAt.has_value());
}

}  // namespace
}  // namespace vornix
