/*
 * Keeps one player's sign-in, scores and achievements locally, and works out the pages its screens
 * show. Reports change in-memory maps in Tables at once; the Put methods also mark the changed
 * keys. The store receives the same Tables through Table(), merges saved rows in Open, saves
 * marked rows in WritePending and drops the marks in Committed. Authenticate has to succeed first,
 * because reports are refused and the screens stay shut until the player is signed in.
 */
#include "platform/gameservices/LocalGameServicesClient.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/clock/LocalCalendar.h"
#include "platform/store/SqliteStatement.h"

namespace vornix {
namespace {

// IF NOT EXISTS lets the same text run at each Open. The primary keys matter to the writes too:
// INSERT OR REPLACE finds the row to replace by them, so a changed key would leave a second row
// instead.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS game_profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
    "created_utc TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS game_scores(profile_id INTEGER NOT NULL, leaderboard_id TEXT NOT NULL, "
    "score INTEGER NOT NULL, updated_utc TEXT NOT NULL, PRIMARY KEY(profile_id, leaderboard_id));"
    "CREATE TABLE IF NOT EXISTS game_achievements(profile_id INTEGER NOT NULL, achievement_id TEXT NOT NULL, "
    "progress REAL NOT NULL, unlocked_utc TEXT, PRIMARY KEY(profile_id, achievement_id));"
    // Added later: a file without it gains it, empty, when it is opened.
    "CREATE TABLE IF NOT EXISTS game_score_weeks(profile_id INTEGER NOT NULL, leaderboard_id TEXT NOT NULL, "
    "week_start TEXT NOT NULL, start_score INTEGER NOT NULL, end_score INTEGER NOT NULL, "
    "PRIMARY KEY(profile_id, leaderboard_id, week_start));";

using Key = std::pair<std::int64_t, std::string>;       // profile, leaderboard or achievement
using WeekKey = std::pair<Key, std::chrono::sys_days>;  // profile and leaderboard, the week's first day

// Gives nothing for text that is no date or for a year outside kFirstYear to kLastYear; the range
// is checked before the year goes into the calendar type.
std::optional<std::chrono::sys_days> ReadDay(const std::string& text) {
  const auto date = ParseLocalDate(text);
  if (!date || date->year < kFirstYear || date->year > kLastYear) return std::nullopt;
  return std::chrono::sys_days{std::chrono::year(date->year) / date->month / date->day};
}

}  // namespace

const char* SignInModeName(SignInMode mode) {
  return mode == SignInMode::NoPrompt ? "noPrompt" : "canPromptAlways";
}

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "success";
    case SignInStatus::Canceled:
      return "canceled";
    case SignInStatus::Failed:
      return "failed";
  }
  return "failed";
}

// The client's whole saved state, shared by the client and the store. The maps hold the current
// values, and the dirty sets name the keys whose values the database has yet to receive.
class LocalGameServicesClient::Tables : public StoreTable {
 public:
  struct Profile {
    std::int64_t id = 0;
    std::string name;
    std::string created;
  };
  struct Score {
    std::int64_t value = 0;
    std::string updated;
  };
  struct Achievement {
    double progress = 0;
    std::optional<TimePoint> unlocked;
  };
  // The reported score before the week's first report, and its best in the week.
  struct Week {
    std::int64_t start = 0;
    std::int64_t end = 0;
  };

  std::optional<Profile> profile;  // the one this desktop signs in with
  std::map<Key, Score> scores;
  std::map<Key, Achievement> achievements;
  std::map<WeekKey, Week> weeks;

  void PutProfile(Profile p) {
    profile = std::move(p);
    _isProfileDirty = true;
  }
  // Value and mark are set together here, as in the other Put methods: WritePending looks marked
  // keys up with at(), which throws for a key that its map lacks.
  void PutScore(const Key& key, Score score) {
    scores[key] = std::move(score);
    _dirtyScores.insert(key);
  }
  void PutAchievement(const Key& key, Achievement achievement) {
    achievements[key] = achievement;
    _dirtyAchievements.insert(key);
  }
  void PutWeek(const WeekKey& key, Week week) {
    weeks[key] = week;
    _dirtyWeeks.insert(key);
  }

  // Creates the tables before preparing, since a statement naming a missing table cannot be
  // prepared. Rows are read only after all statements are ready, so a failed Open leaves the maps
  // as they were.
  bool Open(sqlite3* db) override {
    SqliteStatement profiles, scoreRows, achievementRows, weekRows;
    if (!ExecSql(db, kSchema) ||
        !profiles.Prepare(db, "SELECT id, name, created_utc FROM game_profiles ORDER BY id LIMIT 1") ||
        !scoreRows.Prepare(db, "SELECT profile_id, leaderboard_id, score, updated_utc FROM game_scores") ||
        !achievementRows.Prepare(
            db, "SELECT profile_id, achievement_id, progress, unlocked_utc FROM game_achievements") ||
        !weekRows.Prepare(
            db,
            "SELECT profile_id, leaderboard_id, week_start, start_score, end_score FROM game_score_weeks") ||
        !_weekUpsert.Prepare(
            db,
            "INSERT OR REPLACE INTO game_score_weeks(profile_id, leaderboard_id, week_start, "
            "start_score, end_score) VALUES(?1, ?2, ?3, ?4, ?5)") ||
        !_profileUpsert.Prepare(
            db, "INSERT OR REPLACE INTO game_profiles(id, name, created_utc) VALUES(?1, ?2, ?3)") ||
        !_scoreUpsert.Prepare(
            db,
            "INSERT OR REPLACE INTO game_scores(profile_id, leaderboard_id, score, updated_utc) "
            "VALUES(?1, ?2, ?3, ?4)") ||
        !_achievementUpsert.Prepare(db,
                                    "INSERT OR REPLACE INTO game_achievements(profile_id, achievement_id, "
                                    "progress, unlocked_utc) VALUES(?1, ?2, ?3, ?4)")) {
      Close();
      return false;
    }
    // A profile already in memory wins over the saved one; otherwise the lowest id is taken.
    if (!profile && profiles.NextRow())
      profile = Profile{profiles.Int(0), profiles.Text(1), profiles.Text(2)};
    while (scoreRows.NextRow()) {
      Key key{scoreRows.Int(0), scoreRows.Text(1)};
      // Values changed before the database opened are newer than its rows, so a marked key keeps
      // its in-memory value. Achievements and weeks follow the same rule below.
      if (!_dirtyScores.count(key)) scores[key] = {scoreRows.Int(2), scoreRows.Text(3)};
    }
    while (achievementRows.NextRow()) {
      Key key{achievementRows.Int(0), achievementRows.Text(1)};
      if (_dirtyAchievements.count(key)) continue;
      achievements[key] = {achievementRows.Real(2), ParseIsoUtc(achievementRows.Text(3))};
    }
    while (weekRows.NextRow()) {
      // A row whose week is not a date is left out, and left as it is.
      const auto day = ReadDay(weekRows.Text(2));
      if (!day) continue;
      const WeekKey key{{weekRows.Int(0), weekRows.Text(1)}, *day};
      if (!_dirtyWeeks.count(key)) weeks[key] = {weekRows.Int(3), weekRows.Int(4)};
    }
    return true;
  }

  bool HasPendingChanges() const override {
    return _isProfileDirty || !_dirtyScores.empty() || !_dirtyAchievements.empty() || !_dirtyWeeks.empty();
  }

  // Writes just the marked rows and leaves the marks in place, so the same rows can be written
  // again if this or the commit fails.
  bool WritePending() override {
    if (_isProfileDirty && profile &&
        !(_profileUpsert.Bind(1, profile->id) && _profileUpsert.Bind(2, profile->name) &&
          _profileUpsert.Bind(3, profile->created) && _profileUpsert.Run()))
      return Failed();
    for (const Key& key : _dirtyScores) {
      const Score& s = scores.at(key);
      if (!(_scoreUpsert.Bind(1, key.first) && _scoreUpsert.Bind(2, key.second) &&
            _scoreUpsert.Bind(3, s.value) && _scoreUpsert.Bind(4, s.updated) && _scoreUpsert.Run()))
        return Failed();
    }
    for (const Key& key : _dirtyAchievements) {
      const Achievement& a = achievements.at(key);
      // A locked achievement leaves its unlock time NULL.
      const bool isBound = _achievementUpsert.Bind(1, key.first) && _achievementUpsert.Bind(2, key.second) &&
                           _achievementUpsert.Bind(3, a.progress) &&
                           (!a.unlocked || _achievementUpsert.Bind(4, IsoUtcText(*a.unlocked)));
      if (!isBound || !_achievementUpsert.Run()) return Failed();
    }
    for (const WeekKey& key : _dirtyWeeks) {
      const Week& w = weeks.at(key);
      if (!(_weekUpsert.Bind(1, key.first.first) && _weekUpsert.Bind(2, key.first.second) &&
            _weekUpsert.Bind(3, DayText(key.second)) && _weekUpsert.Bind(4, w.start) &&
            _weekUpsert.Bind(5, w.end) && _weekUpsert.Run()))
        return Failed();
    }
    return true;
  }

  // The marks go only here, once the rows are committed; clearing them in WritePending would lose
  // the changes if the commit failed.
  void Committed() override {
    _isProfileDirty = false;
    _dirtyScores.clear();
    _dirtyAchievements.clear();
    _dirtyWeeks.clear();
  }

  // Lets go of the write statements only. Maps and marks stay, so the client keeps working and a
  // later Open can carry unsaved changes over.
  void Close() override {
    _profileUpsert.Finalize();
    _scoreUpsert.Finalize();
    _achievementUpsert.Finalize();
    _weekUpsert.Finalize();
  }

 private:
  // Resets all four statements, as any of them may have stopped half bound or half run, and
  // returns false so that WritePending can end with it.
  bool Failed() {
    _profileUpsert.Reset();
    _scoreUpsert.Reset();
    _achievementUpsert.Reset();
    _weekUpsert.Reset();
    return false;
  }

  bool _isProfileDirty = false;
  std::set<Key> _dirtyScores, _dirtyAchievements;
  std::set<WeekKey> _dirtyWeeks;
  SqliteStatement _profileUpsert, _scoreUpsert, _achievementUpsert, _weekUpsert;
};

LocalGameServicesClient::LocalGameServicesClient(const Clock& clock, GameServicesCatalogue catalogue,
                                                 std::string playerName, std::chrono::weekday firstDayOfWeek)
    : _clock(clock),
      _firstDayOfWeek(firstDayOfWeek),
      _catalogue(std::move(catalogue)),
      _playerName(std::move(playerName)),
      _tables(std::make_shared<Tables>()) {}

LocalGameServicesClient::~LocalGameServicesClient() = default;

std::shared_ptr<StoreTable> LocalGameServicesClient::Table() const {
  return _tables;
}

// Null for an unknown id. The pointer leads into `list`, so it lasts only while that vector is
// unchanged.
const GameServicesCatalogue::Entry* LocalGameServicesClient::Find(
    const std::vector<GameServicesCatalogue::Entry>& list, const std::string& id) const {
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.id == id; });
  return found == list.end() ? nullptr : &*found;
}

// NoPrompt succeeds when already signed in or when a profile exists, and otherwise fails without a
// screen. CanPromptAlways shows the screen unless the player is already signed in, even if a
// profile is stored.
void LocalGameServicesClient::Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) {
  // Wraps the callback so that an empty one can be answered like any other.
  auto answer = [callback = std::move(callback)](SignInStatus status) {
    if (callback) callback(status);
  };
  if (_isSignedIn || (mode == SignInMode::NoPrompt && _tables->profile)) {
    _isSignedIn = true;
    answer(SignInStatus::Success);
    return;
  }
  if (mode == SignInMode::NoPrompt || !_screens) {
    answer(SignInStatus::Failed);
    return;
  }
  // One sign-in screen at a time; a newer request takes over the answer.
  const bool isOpen = _pendingSignIn != nullptr;
  _pendingSignIn = std::make_shared<std::function<void(SignInStatus)>>(std::move(answer));
  // The open screen's answer reads _pendingSignIn when it arrives, so it reaches the newest
  // request without a second screen.
  if (isOpen) return;
  _screens->ShowSignIn([this, alive = std::weak_ptr<bool>(_alive)](bool signIn) {
    // The screen may answer after the client is gone, so the life token is tested before any
    // member is touched. An empty _pendingSignIn means the question was already answered.
    if (alive.expired() || !_pendingSignIn) return;
    // Taken out before it is called, so a callback that calls Authenticate again starts a new
    // request instead of finding this one still open.
    auto pending = std::move(_pendingSignIn);
    _pendingSignIn.reset();
    if (!signIn) {
      (*pending)(SignInStatus::Canceled);
      return;
    }
    // An existing profile is kept with its name and creation time; _playerName is used only for a
    // first sign-in.
    if (!_tables->profile) _tables->PutProfile({1, _playerName, IsoUtcText(_clock.UtcNow())});
    _isSignedIn = true;
    (*pending)(SignInStatus::Success);
  });
}

// Takes a score for a known leaderboard from a signed-in player and updates the week's growth and
// the overall best. The callback gets true for an accepted score even when it beats nothing; it
// tells of the in-memory tables, not of a finished write.
void LocalGameServicesClient::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                          std::function<void(bool)> callback) {
  bool isStored = false;
  if (_isSignedIn && _tables->profile && Find(_catalogue.leaderboards, leaderboardId)) {
    const Key key{_tables->profile->id, leaderboardId};
    auto found = _tables->scores.find(key);
    const bool hasScore = found != _tables->scores.end();
    // The week grows from the best reported before it; the first report ever is its own start.
    const WeekKey weekKey{key, WeekOf(_clock.LocalNow())};
    auto week = _tables->weeks.find(weekKey);
    // Has to come before PutScore, because a new week starts from the best as it stood before this
    // report.
    Tables::Week grown = week != _tables->weeks.end() ? week->second
                         : hasScore                   ? Tables::Week{found->second.value, found->second.value}
                                                      : Tables::Week{score, score};
    // A week's first report is kept even if it is no new best. With a best of 500, a report of 450
    // opens the week as 500 to 500, growth 0; a later 650 makes it 500 to 650, growth 150.
    if (week == _tables->weeks.end() || score > grown.end) {
      grown.end = std::max(grown.end, score);
      _tables->PutWeek(weekKey, grown);
    }
    // A leaderboard keeps each player's best.
    if (!hasScore || score > found->second.value)
      _tables->PutScore(key, {score, IsoUtcText(_clock.UtcNow())});
    isStored = true;
  }
  if (callback) callback(isStored);
}

// Refuses negative progress, and NaN too, since its comparison with 0 is false. An accepted report
// answers true even if it changes nothing.
void LocalGameServicesClient::ReportProgress(const std::string& achievementId, double progress,
                                             std::function<void(bool)> callback) {
  bool isStored = false;
  if (_isSignedIn && _tables->profile && Find(_catalogue.achievements, achievementId) && progress >= 0) {
    const Key key{_tables->profile->id, achievementId};
    // The lookup adds an empty entry for a first report; as that entry is locked, the branch below
    // always goes on to mark it for writing.
    Tables::Achievement achievement = _tables->achievements[key];
    // Progress never goes back, and the first unlock time stays.
    if (progress > achievement.progress || !achievement.unlocked) {
      // Progress is capped at 100 and never lowered: 40 followed by 25 stays 40, and 130 is kept
      // as 100, which unlocks.
      achievement.progress = std::max(achievement.progress, std::min(progress, 100.0));
      if (achievement.progress >= 100 && !achievement.unlocked) achievement.unlocked = _clock.UtcNow();
      _tables->PutAchievement(key, achievement);
    }
    isStored = true;
  }
  if (callback) callback(isStored);
}

// Fills the page as far as the data goes: without a profile only the leaderboard's name, and
// without a score no rank or weeks.
LeaderboardPage LocalGameServicesClient::Leaderboard(const std::string& leaderboardId) const {
  LeaderboardPage page;
  if (const auto* entry = Find(_catalogue.leaderboards, leaderboardId)) page.name = entry->name;
  if (!_tables->profile) return page;
  page.playerName = _tables->profile->name;
  auto own = _tables->scores.find({_tables->profile->id, leaderboardId});
  if (own == _tables->scores.end()) return page;
  page.score = own->second.value;
  // Rank is one more than the number of strictly higher scores, so equal scores share a rank: with
  // 900, 700 and 700, a player on 700 is second.
  page.rank = 1;
  for (const auto& [key, score] : _tables->scores)
    if (key.second == leaderboardId && score.value > *page.score) ++page.rank;

  const std::chrono::sys_days thisWeek = WeekOf(_clock.LocalNow());
  for (const auto& [key, week] : _tables->weeks) {
    // own->first is the profile and leaderboard pair, so weeks of other leaderboards or profiles
    // are passed over.
    if (key.first != own->first) continue;
    // A week runs seven days, its last day being the first plus 6. The growth is held at 0 or more
    // because loaded rows may hold an end below their start.
    page.bestWeeks.push_back({key.second, key.second + std::chrono::days(6),
                              std::max<std::int64_t>(week.end - week.start, 0), key.second == thisWeek});
  }
  // Best first; of two weeks with the same credits, the later.
  std::sort(page.bestWeeks.begin(), page.bestWeeks.end(), [](const ScoreWeek& a, const ScoreWeek& b) {
    return a.won != b.won ? a.won > b.won : a.firstDay > b.firstDay;
  });
  // Cut only after sorting, so the weeks dropped are the weakest.
  if (page.bestWeeks.size() > std::size_t(LeaderboardPage::kBestWeeksShown))
    page.bestWeeks.resize(LeaderboardPage::kBestWeeksShown);
  return page;
}

// The first day of the week that holds a local time. It is the key under which a week is stored,
// so reports and the page's current week must both get it here.
std::chrono::sys_days LocalGameServicesClient::WeekOf(TimePoint local) const {
  const auto localDay = std::chrono::floor<std::chrono::days>(local);
  // Subtracting weekdays gives 0 to 6 days, wrapping round the week. With Monday first, a
  // Wednesday goes back 2 days and a Sunday 6.
  return localDay - (std::chrono::weekday(localDay) - _firstDayOfWeek);
}

// One row for each catalogue entry, in catalogue order, whether or not the player has made
// progress; without a profile all are locked.
std::vector<AchievementRow> LocalGameServicesClient::Achievements() const {
  std::vector<AchievementRow> rows;
  for (const auto& entry : _catalogue.achievements) {
    AchievementRow row{entry.id, entry.name, entry.description, entry.icon, std::nullopt};
    if (_tables->profile) {
      auto found = _tables->achievements.find({_tables->profile->id, entry.id});
      if (found != _tables->achievements.end()) row.unlockedAt = found->second.unlocked;
    }
    row.count = CountOf(entry);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Works out the count from unlocked achievements, not from stored percentages: the highest goal
// unlocked among entries of the same unit is what the player has surely reached.
std::optional<AchievementCount> LocalGameServicesClient::CountOf(
    const GameServicesCatalogue::Entry& entry) const {
  // An entry without a positive goal counts nothing and gets no count.
  if (entry.goal <= 0) return std::nullopt;
  AchievementCount count{0, entry.goal, entry.unit};
  if (!_tables->profile) return count;
  for (const auto& other : _catalogue.achievements) {
    // Only a higher goal can raise the count, so the catalogue's order does not matter. With goals
    // of 5, 10 and 25 in one unit and the first two unlocked, the entry for 25 shows 10 of 25.
    if (other.unit != entry.unit || other.goal <= count.reached) continue;
    auto found = _tables->achievements.find({_tables->profile->id, other.id});
    if (found != _tables->achievements.end() && found->second.unlocked) count.reached = other.goal;
  }
  return count;
}

// Does nothing without screens or before sign-in; the page is worked out afresh at each call, so
// it includes reports not yet written to the database.
void LocalGameServicesClient::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (_screens && _isSignedIn) _screens->ShowLeaderboard(Leaderboard(leaderboardId));
}

void LocalGameServicesClient::ShowAchievementsUI() {
  if (_screens && _isSignedIn) _screens->ShowAchievements(Achievements());
}

}  // namespace vornix
