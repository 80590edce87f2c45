// The spin history: the table that keeps the newest spins beside the credits, and the
// screen that lists them a page at a time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/statistics/SpinHistory.h"
#include "tests/screens/DialogFixture.h"

namespace vornix::test {
namespace {

// Plays real spins through a launched game and checks the history screen against the credits, then
// drives SpinHistory directly on an in-memory database. The screen tests take each spin's net from
// the change in credit and compare it with the text read back page by page. The table tests record
// made-up spins, commit them in batches, close the history and open a second one on the same
// connection, so what they read back has come through the database.
class HistoryScreenTest : public DialogFixture {};

// Every page's nets, newest first, read off the screen as a player pages through it.
std::vector<long long> ReadNets(GameHarness& h) {
  std::vector<long long> nets;
  const std::string popup = "CoverView/HistoryScreen/Popup/";
  // The cap of 50 pages ends the loop even if the Older button never goes away.
  for (int page = 0; page < 50; ++page) {
    for (int row = 0;; ++row) {
      Node* net = h.Find(popup + "Row " + std::to_string(row) + "/Net");
      if (!net) break;
      // A row node can exist but be inactive, as on a part-filled page, and is then skipped.
      // Dropping the four characters of "net " leaves "+12" or "-18", and stoll accepts either
      // sign.
      if (net->ActiveInHierarchy()) nets.push_back(std::stoll(net->GetText()->text.substr(4)));  // "net +12"
    }
    Node* older = h.Find(popup + "Older");
    if (!older || !older->activeSelf()) break;
    h.Click(popup + "Older");
    h.Frames(1);
  }
  return nets;
}

TEST_F(HistoryScreenTest, ListsTheSpinsNewestFirstWithNetsThatAddUpToTheCredits) {
  std::vector<long long> played;
  for (int i = 0; i < 30; ++i) {
    // The credit is read before the spin and again once it has settled, so the difference is the
    // win less the stake.
    const long long before = game()._credit;
    ASSERT_TRUE(h.SpinAndSettle());
    // Inserting at the front keeps the newest spin first, the order in which ReadNets returns the
    // screen's rows.
    played.insert(played.begin(), game()._credit - before);
  }
  game().ShowHistory();
  // The second call comes while the screen is already asked for and must not stack another one,
  // which the count below checks.
  game().ShowHistory();
  h.Frames(1);
  int screens = 0;
  for (auto& child : Cover().Children()) screens += child->name == "HistoryScreen";
  EXPECT_EQ(screens, 1);
  const std::string firstRow = "CoverView/HistoryScreen/Popup/Row 0/";
  // Adding the stake of 18 back to the net gives the amount returned: a net of -18 means 0, a net
  // of 12 means 30.
  const long long won = played[0] + 18;
  EXPECT_EQ(TextOf(firstRow + "Detail"), "Bet 3 · staked 18 · returned " + std::to_string(won));
  EXPECT_NE(TextOf(firstRow + "Time").find("2026"), std::string::npos) << TextOf(firstRow + "Time");

  const std::vector<long long> listed = ReadNets(h);
  EXPECT_EQ(listed, played);
  long long sum = 0;
  for (long long net : listed) sum += net;
  // The session starts with 1000 credits, so a spin missing from the list or listed twice would
  // break this sum unless its net were 0.
  EXPECT_EQ(1000 + sum, game()._credit);
}

TEST_F(HistoryScreenTest, OpensFromTheStatisticsScreenAndSaysWhenThereIsNothingYet) {
  game().ShowStatistics();
  h.Frames(1);
  ASSERT_TRUE(h.Click("CoverView/StatisticsScreen/Popup/History"));
  h.Frames(1);
  EXPECT_EQ(TextOf("CoverView/HistoryScreen/Popup/Page"), "No spins yet");
  // Row 0 is expected to exist even with no spins, only switched off, since the result of Find is
  // used directly.
  EXPECT_FALSE(h.Find("CoverView/HistoryScreen/Popup/Row 0")->activeSelf());
  EXPECT_FALSE(h.Find("CoverView/HistoryScreen/Popup/Older")->activeSelf());
}

// The table on a database of its own, committed the way the store commits a frame.
class SpinHistoryTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
  void TearDown() override { sqlite3_close(db); }
  // WritePending runs inside a transaction that the caller opens, and Committed is called only
  // after COMMIT, so the history hears of the commit once the rows are in.
  void Commit(SpinHistory& history) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    ASSERT_TRUE(history.WritePending());
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    history.Committed();
  }
  // Returns the row count and, as a side effect, leaves the smallest win in oldestKept. The tests
  // use the spin's index as its win, so the smallest win marks the oldest row still stored.
  long long Rows() {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*), min(won), max(won) FROM spin_history", -1, &count, nullptr);
    sqlite3_step(count);
    const long long rows = sqlite3_column_int64(count, 0);
    oldestKept = sqlite3_column_int64(count, 1);
    sqlite3_finalize(count);
    return rows;
  }
  static HistoryEntry Spin(long long won) {
    HistoryEntry e;
    e.bet = 2;
    e.stake = 12;
    e.won = won;
    e.lines[0] = {2, 2, 1};
    return e;
  }
  sqlite3* db = nullptr;
  // Holds a meaningful value only after Rows() has run.
  long long oldestKept = 0;
};

TEST_F(SpinHistoryTable, KeepsTheNewestThousandAndReadsTheNewestHundredBack) {
  struct Case {
    int spins;
    long long rows, shown, oldestKept;
  };
  // With 1005 spins the wins run from 0 to 1004. Keeping the newest 1000 leaves 5 to 1004, so the
  // oldest kept is 5, while only 100 are read back.
  for (const Case c : {Case{3, 3, 3, 0}, Case{1005, 1000, 100, 5}}) {
    SCOPED_TRACE(c.spins);
    // Both cases share one database, so the table is dropped and Open has to create it again.
    sqlite3_exec(db, "DROP TABLE IF EXISTS spin_history", nullptr, nullptr, nullptr);
    {
      SpinHistory history;
      ASSERT_TRUE(history.Open(db));
      for (int i = 0; i < c.spins; ++i) {
        history.Record(Spin(i));
        // Commits after spins 99, 199 and so on. For 1005 spins that makes ten batches, and the
        // commit after the loop writes the last five.
        if (i % 100 == 99) Commit(history);
      }
      Commit(history);
      history.Close();
    }
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(oldestKept, c.oldestKept);
    SpinHistory reopened;
    ASSERT_TRUE(reopened.Open(db));
    ASSERT_EQ((long long)reopened.Newest().size(), c.shown);
    EXPECT_EQ(reopened.Newest().front().won, c.spins - 1);
    EXPECT_EQ(reopened.Newest().front().lines[0], (std::array<int, 3>{2, 2, 1}));
    // Net is the win less the stake of 12: 2 - 12 = -10 in the first case, 1004 - 12 = 992 in the
    // second.
    EXPECT_EQ(reopened.Newest().front().Net(), c.spins - 1 - 12);
    reopened.Close();
  }
}

TEST_F(SpinHistoryTable, RowsThatDoNotReadAsASpinAreLeftOut) {
  SpinHistory history;
  ASSERT_TRUE(history.Open(db));
  history.Record(Spin(7));
  Commit(history);
  history.Close();
  // Each row breaks one thing: two line groups where the others have six, a 9 among the line
  // digits, a bet of 4 whose stake still equals six times the bet, and a negative win.
  const char* damaged[] = {
      "INSERT INTO spin_history(utc, local, bet, stake, won, lines) VALUES(0, 0, 2, 12, 5, '221|000')",
      "INSERT INTO spin_history(utc, local, bet, stake, won, lines) "
      "VALUES(0, 0, 2, 12, 5, '229|000|000|000|000|000')",
      "INSERT INTO spin_history(utc, local, bet, stake, won, lines) "
      "VALUES(0, 0, 4, 24, 5, '221|000|000|000|000|000')",
      "INSERT INTO spin_history(utc, local, bet, stake, won, lines) "
      "VALUES(0, 0, 2, 12, -5, '221|000|000|000|000|000')",
  };
  for (const char* row : damaged)
    ASSERT_EQ(sqlite3_exec(db, row, nullptr, nullptr, nullptr), SQLITE_OK) << row;
  SpinHistory reopened;
  ASSERT_TRUE(reopened.Open(db));
  // Open still succeeds with the damaged rows present, and only the spin recorded through the
  // history comes back.
  ASSERT_EQ(reopened.Newest().size(), 1u);
  EXPECT_EQ(reopened.Newest().front().won, 7);
  reopened.Close();
}

}  // namespace
}  // namespace vornix::test
