// The notification agent: with the game closed it marks what came due delivered,
// once; with the game running it leaves the schedule alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "tests/e2e/ProgramRun.h"

namespace vornix::test {
namespace {

// Status of every notification id in the game's file (1 scheduled, 2 delivered).
std::map<int, int> Statuses(const std::filesystem::path& file) {
  std::map<int, int> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, status FROM notifications", -1, &select, nullptr) == SQLITE_OK)
      while (sqlite3_step(select) == SQLITE_ROW)
        out[sqlite3_column_int(select, 0)] = sqlite3_column_int(select, 1);
    sqlite3_finalize(select);
  }
  sqlite3_close_v2(db);
  return out;
}

class NotificationAgent : public ProgramTest {
 protected:
  // On a session bus of its own with a notification daemon that writes what it is
  // given to shown.txt; `before` goes in front (a `flock` holding the lock, say).
  RunResult Deliver(const std::string& now, const std::string& before = "") {
    return Shell(before + "env TZ=UTC dbus-run-session -- sh -c '" + std::string(FAKE_NOTIFICATION_DAEMON) +
                 " " + (dir / "shown.txt").string() + " 20 & sleep 0.5; " + VORNIX_BINARY +
                 " --deliver-notifications --data-dir " + dir.string() + " --now " + now +
                 "; status=$?; kill %1; exit $status'");
  }
  RunResult DeliverWithoutAService(const std::string& now) {
    return Shell("env -u DBUS_SESSION_BUS_ADDRESS TZ=UTC " + std::string(VORNIX_BINARY) +
                 " --deliver-notifications --data-dir " + dir.string() + " --now " + now);
  }
};

TEST_F(NotificationAgent, MarksWhatCameDueDeliveredOnceAndLeavesARunningGamesScheduleAlone) {
  if (Shell("command -v dbus-run-session").exitCode != 0) GTEST_SKIP() << "needs dbus-run-session";
  // Started on 1 July 2026 at 09:00: the 3-day reminder (203) falls on 4 July 09:00.
  ASSERT_EQ(
      Vornix("--headless --ads none --seed 5 --now 2026-07-01T09:00:00Z", "frames 2\n", "TZ=UTC").exitCode,
      0);
  const auto file = dir / "preferences.sqlite";
  const auto before = Statuses(file);
  ASSERT_EQ(before.at(203), 1);

  // No notification service answers: nothing could be shown, so nothing is marked.
  auto unseen = DeliverWithoutAService("2026-07-04T10:00:00Z");
  EXPECT_EQ(unseen.exitCode, 0) << unseen.output;
  EXPECT_EQ(unseen.output, "vornix: no notification service answers; what is due waits for the next run\n");
  EXPECT_EQ(Statuses(file), before);

  // A game holds the data folder: the agent leaves at once and changes nothing.
  auto held = Deliver("2026-07-04T10:00:00Z", "flock " + (dir / "vornix.lock").string() + " ");
  EXPECT_EQ(held.exitCode, 0) << held.output;
  EXPECT_EQ(Statuses(file), before);

  auto first = Deliver("2026-07-04T10:00:00Z");
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.output.find("vornix:"), std::string::npos)
      << first.output;  // the bus may speak, the agent not
  auto after = Statuses(file);
  // Due by then: the two bonus reminders and 203; the 4th of July comes after noon.
  std::map<int, int> expected = before;
  for (auto& [id, status] : expected)
    if (id == 101 || id == 102 || id == 203) status = 2;
  EXPECT_EQ(after, expected);

  auto second = Deliver("2026-07-04T10:00:00Z");
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Statuses(file), after) << "a second run delivered again";
  std::ifstream shown(dir / "shown.txt");
  int popups = 0;
  for (std::string line; std::getline(shown, line);) ++popups;
  EXPECT_EQ(popups, 3) << "the first run shows the three, the second nothing";
}

// The agent holds the lock only for a moment: a game started meanwhile waits for it.
TEST_F(NotificationAgent, AGameStartingWhileTheLockIsHeldForAMomentWaitsForIt) {
  const std::string lock = (dir / "vornix.lock").string();
  auto run = Shell("(flock " + lock + " sleep 1 &) ; sleep 0.3; " + VORNIX_BINARY +
                   " --headless --ads none --data-dir " + dir.string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(NotificationAgent, AFolderWithoutAGameHasNothingToDeliver) {
  std::filesystem::remove_all(dir);
  const auto run = Shell(std::string(VORNIX_BINARY) + " --deliver-notifications --data-dir " + dir.string());
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(DeliverWithoutAService("2026-07-04T10:00:00Z").exitCode, 0);
}

// On a session bus with a notification daemon: the newest three due notifications pop
// up, newest first; the rest are marked delivered without one; a second run shows
// nothing. A denied permission shows nothing, and still marks them delivered.
TEST_F(NotificationAgent, ShowsTheNewestThreeThroughTheNotificationService) {
  if (Shell("command -v dbus-run-session").exitCode != 0) GTEST_SKIP() << "needs dbus-run-session";
  const auto shown = dir / "shown.txt";
  auto underDaemon = [&](const std::string& now) {
    return Shell("TZ=UTC dbus-run-session -- sh -c '" + std::string(FAKE_NOTIFICATION_DAEMON) + " " +
                 shown.string() + " 20 & sleep 0.5; " + VORNIX_BINARY +
                 " --deliver-notifications --data-dir " + dir.string() + " --now " + now +
                 "; status=$?; kill %1; exit $status'");
  };
  const auto lines = [&] {
    std::ifstream in(shown);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(0, line.find('\t')));
    return out;
  };
  ASSERT_EQ(
      Vornix("--headless --ads none --seed 5 --now 2026-07-01T09:00:00Z", "frames 2\n", "TZ=UTC").exitCode,
      0);
  // Eight days on: the two bonus reminders, 203, the 4th of July, 205 and 207 are due.
  auto first = underDaemon("2026-07-09T09:30:00Z");
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(lines(), (std::vector<std::string>{"💰FREE CREDITS are ready!", "🎲Feeling lucky?",
                                               "Play 💎Vornix🎰 and celebrate this 4th of July!"}));
  for (int id : {101, 102, 203, 205, 207, 1004})
    EXPECT_EQ(Statuses(dir / "preferences.sqlite").at(id), 2) << id;
  auto second = underDaemon("2026-07-09T09:30:00Z");
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(lines().size(), 3u) << "a second run showed again";

  // The player said no: a week later the 15-day reminder is marked, never shown.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(
      Vornix("--headless --ads none --seed 5 --now 2026-07-01T09:00:00Z --notification-permission denied",
             "frames 2\n", "TZ=UTC")
          .exitCode,
      0);
  std::ofstream(dir / "settings.json") << R"({"notifications": {"permission": "denied"}})";
  auto denied = underDaemon("2026-07-17T09:30:00Z");
  EXPECT_EQ(denied.exitCode, 0) << denied.output;
  EXPECT_FALSE(std::filesystem::exists(shown));
  EXPECT_EQ(Statuses(dir / "preferences.sqlite").at(215), 2);
}

}  // namespace
}  // namespace vornix::test
