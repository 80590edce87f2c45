// A headless start on a chosen date schedules its notifications, and `vornix
// --notifications` lists them, also after the game was killed right after start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/ProgramRun.h"

namespace vornix::test {
namespace {

struct Line {
  std::string id, fireTime, title, text;
};

std::vector<Line> ParseListing(const std::string& output) {
  std::vector<Line> lines;
  std::istringstream in(output);
  std::string row;
  while (std::getline(in, row)) {
    Line line;
    std::istringstream fields(row);
    std::getline(fields, line.id, '\t');
    std::getline(fields, line.fireTime, '\t');
    std::getline(fields, line.title, '\t');
    std::getline(fields, line.text, '\t');
    lines.push_back(line);
  }
  return lines;
}

class NotificationListing : public ProgramTest {
 protected:
  RunResult List(const std::string& zone, const std::string& now) {
    return Shell("TZ=" + zone + " " + VORNIX_BINARY + " --notifications --data-dir " + dir.string() +
                 " --now " + now);
  }
};

TEST_F(NotificationListing, AStartOnAChosenDateListsItsScheduleSoonestFirst) {
  struct Expected {
    const char* id;
    const char* fireTime;  // a yearly date gives only its day: its time of day is drawn
  };
  struct Case {
    const char* zone;
    std::vector<Expected> schedule;
  };
  const Case cases[] = {
      {"UTC", {{"101", "2026-07-01T09:10:00"}, {"102", "2026-07-01T10:00:00"}, {"203", "2026-07-04T09:00:00"},
               {"1004", "2026-07-04"},         {"205", "2026-07-06T09:00:00"}, {"207", "2026-07-08T09:00:00"},
               {"215", "2026-07-16T09:00:00"}, {"301", "2026-07-31T09:00:00"}, {"302", "2026-08-30T09:00:00"},
               {"303", "2026-09-29T09:00:00"}, {"1005", "2026-10-31"},         {"2605", "2026-11-26"},
               {"1006", "2026-12-24"},         {"1001", "2027-01-01"},         {"2701", "2027-02-06"},
               {"1002", "2027-02-14"},         {"1003", "2027-03-17"},         {"2702", "2027-03-28"},
               {"2703", "2027-05-09"},         {"2704", "2027-06-20"},         {"2705", "2027-11-25"}}},
      // Four hours behind: the same instants, read and drawn on New York's clock.
      {"America/New_York",
       {{"101", "2026-07-01T05:10:00"}, {"102", "2026-07-01T06:00:00"}, {"203", "2026-07-04T05:00:00"},
        {"1004", "2026-07-04"},         {"205", "2026-07-06T05:00:00"}, {"207", "2026-07-08T05:00:00"},
        {"215", "2026-07-16T05:00:00"}, {"301", "2026-07-31T05:00:00"}, {"302", "2026-08-30T05:00:00"},
        {"303", "2026-09-29T05:00:00"}, {"1005", "2026-10-31"},         {"2605", "2026-11-26"},
        {"1006", "2026-12-24"},         {"1001", "2027-01-01"},         {"2701", "2027-02-06"},
        {"1002", "2027-02-14"},         {"1003", "2027-03-17"},         {"2702", "2027-03-28"},
        {"2703", "2027-05-09"},         {"2704", "2027-06-20"},         {"2705", "2027-11-25"}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir / "preferences.sqlite");
    const auto run =
        Vornix("--headless --seed 5 --now 2026-07-01T09:00:00Z", "frames 2\n", "TZ=" + std::string(c.zone));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto listing = List(c.zone, "2026-07-01T09:00:00Z");
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    const auto lines = ParseListing(listing.output);
    ASSERT_EQ(lines.size(), c.schedule.size()) << listing.output;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string expected = c.schedule[i].fireTime;
      EXPECT_EQ(lines[i].id, c.schedule[i].id) << c.zone << " line " << i;
      if (expected.size() == 10) {
        // A holiday: that day, between 12:00 and 20:59 local time.
        EXPECT_EQ(lines[i].fireTime.substr(0, 10), expected) << lines[i].id;
        const int hour = std::stoi(lines[i].fireTime.substr(11, 2));
        EXPECT_TRUE(hour >= 12 && hour <= 20) << lines[i].fireTime;
      } else {
        EXPECT_EQ(lines[i].fireTime, expected) << c.zone << " " << lines[i].id;
      }
    }
    EXPECT_EQ(lines[0].title, "⏰Hourly Free Credits🎁 are now available!!");
    EXPECT_EQ(lines[0].text, "🎰Tap to Play 💎Vornix!");
    // Later than the clock given: a week on, the first six have fired.
    EXPECT_EQ(ParseListing(List(c.zone, "2026-07-08T09:00:00Z").output).size(), c.schedule.size() - 6);
  }
}

// A data folder without a game lists nothing; a file that is no database is named,
// the listing fails, and the file is left as it was.
TEST_F(NotificationListing, AStoreThatCannotBeReadIsNamedAndLeftAlone) {
  const auto file = dir / "preferences.sqlite";
  const struct {
    const char* what;
    std::string content;  // empty: no file
    int exitCode;
    std::string message;
  } cases[] = {
      {"no saved game", "", 0, ""},
      {"not a database", std::string(5000, 'x'), 1,
       "vornix: cannot read " + file.string() + " (file is not a database); no notifications listed\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(file);
    if (!c.content.empty()) std::ofstream(file) << c.content;
    const auto run = List("UTC", "2026-12-31T10:00:00Z");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output, c.message) << c.what;
    if (!c.content.empty()) {
      std::ifstream in(file);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content) << c.what;
    }
  }
}

// Stored titles and texts reach the terminal escaped: a title sequence, NUL, a
// direction override and bytes that are not UTF-8 as \xNN, a long text cut; the stored
// row itself is kept as it was.
TEST_F(NotificationListing, StoredTextsArePrintedEscapedAndShortened) {
  const auto run = Vornix("--headless --seed 5 --now 2026-07-01T09:00:00Z", "frames 2\n", "TZ=UTC");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string longTitle(5 * 1024 * 1024, 'W');
  const struct {
    const char* what;
    std::string stored;
    std::string shown;
  } cases[] = {
      {"a terminal title sequence",
       "\x1b]0;owned\x07"
       "Free",
       "\\x1b]0;owned\\x07Free"},
      {"NUL and a line break", std::string("a\0b\nc", 5), "a\\x00b\\x0ac"},
      {"a right-to-left override", "abc\u202Edef", "abc\\xe2\\x80\\xaedef"},
      {"bytes that are not UTF-8", "ok\xff\xc3(", "ok\\xff\\xc3("},
      {"a 5 MB title", longTitle, std::string(200, 'W') + "..."},
      {"emoji stay as they are", "⏰Hourly🎁", "⏰Hourly🎁"},
  };
  for (const auto& c : cases) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "preferences.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "UPDATE notifications SET title = ?1 WHERE id = 101", -1, &update, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(update, 1, c.stored.data(), int(c.stored.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    const auto listing = List("UTC", "2026-07-01T09:00:00Z");
    ASSERT_EQ(listing.exitCode, 0) << c.what;
    const auto lines = ParseListing(listing.output);
    ASSERT_EQ(lines.size(), 21u) << c.what;  // the 2026 Thanksgiving and 2027's movable holidays too
    EXPECT_EQ(lines[0].id, "101") << c.what;
    EXPECT_EQ(lines[0].title, c.shown) << c.what;
    EXPECT_EQ(lines[0].text, "🎰Tap to Play 💎Vornix!") << c.what;
    // Kept as stored.
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT title FROM notifications WHERE id = 101", -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                          std::size_t(sqlite3_column_bytes(select, 0))),
              c.stored)
        << c.what;
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
}

TEST_F(NotificationListing, TheScheduleSurvivesAKillRightAfterStartUp) {
  const auto script = dir / "long.txt";
  std::ofstream(script) << "frames 2\nwait 600\n";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TZ", "UTC", 1);
    execl(VORNIX_BINARY, VORNIX_BINARY, "--headless", "--seed", "5", "--now", "2026-12-31T10:00:00Z",
          "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Right after the first frame's commit the whole schedule is there.
  std::string before;
  for (int i = 0; i < 400 && ParseListing(before).size() < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    before = List("UTC", "2026-12-31T10:00:00Z").output;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto lines = ParseListing(before);
  ASSERT_EQ(lines.size(), 20u) << before;
  // Started on 31 December: every holiday falls in the next year, the movable ones too.
  for (const auto& line : lines) {
    if (line.id.size() == 4) {
      EXPECT_EQ(line.fireTime.substr(0, 4), "2027") << line.id;
    }
  }
  EXPECT_EQ(List("UTC", "2026-12-31T10:00:00Z").output, before);
}

}  // namespace
}  // namespace vornix::test
