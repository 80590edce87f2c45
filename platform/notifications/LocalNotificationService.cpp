/*
 * Keeps a schedule of notifications and the player's permission answer in memory and saves them as
 * a table of the game's store. Calls on the service change the maps in Tables and mark what
 * changed; the store writes the marked rows through WritePending and clears the marks through
 * Committed. While the game runs, TakeNewlyDue hands out what has come due. The two functions at
 * the end work on the database file directly, without a service: one reads what is still ahead,
 * the other marks due rows as delivered and returns them.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "platform/clock/LocalCalendar.h"
#include "platform/store/SqliteStatement.h"

namespace vornix {
namespace {

// The check on `id` keeps the permission table to a single row, which INSERT OR REPLACE overwrites
// with the latest answer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY NOT NULL, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_utc TEXT NOT NULL, fire_local TEXT NOT NULL, status INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notification_permission(id INTEGER PRIMARY KEY NOT NULL CHECK(id = 1), "
    "answer TEXT NOT NULL);";
// ReadRow reads these columns by position, so a change of order here must be made there too.
constexpr const char* kSelectAll =
    "SELECT id, channel, title, text, small_icon, large_icon, fire_utc, fire_local, status "
    "FROM notifications";

// A row as stored; a row whose fire time does not read is left out.
std::optional<ScheduledNotification> ReadRow(const SqliteStatement& select) {
  ScheduledNotification row;
  Notification& n = row.notification;
  n.id = static_cast<int>(select.Int(0));
  row.channel = select.Text(1);
  n.title = select.Text(2);
  n.text = select.Text(3);
  n.smallIcon = select.Text(4);
  n.largeIcon = select.Text(5);
  auto fire = ParseIsoUtc(select.Text(6));
  if (!fire) return std::nullopt;
  n.fireTime = *fire;
  n.fireTimeLocal = select.Text(7);
  // A status other than Delivered, even an unknown number, is read as Scheduled.
  row.status = select.Int(8) == int(NotificationStatus::Delivered) ? NotificationStatus::Delivered
                                                                   : NotificationStatus::Scheduled;
  return row;
}

std::vector<ScheduledNotification> SoonestFirst(std::vector<ScheduledNotification> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // Rows due at the same time are ordered by id: with 5 and 3 at 10:00 and 9 at 09:00, the
    // result is 9, 3, 5.
    if (a.notification.fireTime != b.notification.fireTime)
      return a.notification.fireTime < b.notification.fireTime;
    return a.notification.id < b.notification.id;
  });
  return rows;
}

// Holds no answer of its own: Status() asks the service each time, so a task waiting on it sees
// the answer as soon as the prompt sets it. It keeps a plain reference, so the service must
// outlive it.
class Request : public PermissionRequest {
 public:
  explicit Request(const LocalNotificationService& service) : _service(service) {}
  PermissionStatus Status() const override { return _service.Permission(); }

 private:
  const LocalNotificationService& _service;
};

}  // namespace

// Takes the exact lower-case words; anything else, "Granted" or an empty text included, gives no
// mode, and the caller decides what that means.
std::optional<PermissionMode> ParsePermissionMode(const std::string& text) {
  if (text == "granted") return PermissionMode::Granted;
  if (text == "denied") return PermissionMode::Denied;
  if (text == "ask") return PermissionMode::Ask;
  return std::nullopt;
}

// The schedule and the player's permission answer, kept in memory and written
// with the store's commits.
class LocalNotificationService::Tables : public StoreTable {
 public:
  std::map<int, ScheduledNotification> rows;
  std::optional<bool> answer;  // the player's permission answer
  // Until this is set, CheckStatus answers Unavailable, because stored rows may not have been read
  // yet.
  bool isOpen = false;
  bool isPromptOpen = false;

  void Put(ScheduledNotification row) {
    const int id = row.notification.id;
    rows[id] = std::move(row);
    _dirty.insert(id);
  }
  void Erase(int id) {
    // An id that is not in memory leaves no mark, so cancelling an unknown notification causes no
    // write once the table is open.
    if (rows.erase(id)) _dirty.insert(id);
  }
  void SetAnswer(bool allow) {
    answer = allow;
    _isAnswerDirty = true;
  }

  bool Open(sqlite3* db) override {
    SqliteStatement select;
    SqliteStatement answerSelect;
    // The schema runs first because the statements prepared after it name its tables. A failure at
    // any step finalises what was prepared and reports false.
    if (!ExecSql(db, kSchema) || !select.Prepare(db, kSelectAll) ||
        !answerSelect.Prepare(db, "SELECT answer FROM notification_permission WHERE id = 1") ||
        !_upsert.Prepare(
            db,
            "INSERT OR REPLACE INTO notifications(id, channel, title, text, small_icon, "
            "large_icon, fire_utc, fire_local, status) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)") ||
        !_delete.Prepare(db, "DELETE FROM notifications WHERE id = ?1") ||
        !_answer.Prepare(db, "INSERT OR REPLACE INTO notification_permission(id, answer) VALUES(1, ?1)")) {
      Close();
      return false;
    }
    // What this run did before the table opened stays on top of what was stored.
    std::map<int, ScheduledNotification> stored;
    while (select.NextRow())
      if (auto row = ReadRow(select)) stored[row->notification.id] = std::move(*row);
    // If this run replaced id 7 before the table opened, 7 is in `_dirty`; the stored row 7 is
    // skipped and the next commit overwrites it.
    for (auto& [id, row] : stored)
      if (!_dirty.count(id)) rows.emplace(id, std::move(row));
    // An answer given in this run is newer than the stored one and is kept. A stored text other
    // than the two known words leaves the question unanswered.
    if (!_isAnswerDirty && answerSelect.NextRow()) {
      const std::string text = answerSelect.Text(0);
      if (text == "allowed") answer = true;
      if (text == "denied") answer = false;
    }
    isOpen = true;
    return true;
  }

  bool HasPendingChanges() const override { return !_dirty.empty() || _isAnswerDirty; }

  // Writes the state of each marked id as it is now: an id without a row is deleted, one with a
  // row is replaced whole. Several changes to one id therefore cost one write. The marks stay
  // until Committed, so a failed write or commit is tried again with nothing lost.
  bool WritePending() override {
    for (int id : _dirty) {
      auto found = rows.find(id);
      if (found == rows.end()) {
        if (!_delete.Bind(1, std::int64_t{id}) || !_delete.Run()) return false;
        continue;
      }
      const ScheduledNotification& row = found->second;
      const Notification& n = row.notification;
      const bool isBound = _upsert.Bind(1, std::int64_t{id}) && _upsert.Bind(2, row.channel) &&
                           _upsert.Bind(3, n.title) && _upsert.Bind(4, n.text) &&
                           _upsert.Bind(5, n.smallIcon) && _upsert.Bind(6, n.largeIcon) &&
                           _upsert.Bind(7, IsoUtcText(n.fireTime)) && _upsert.Bind(8, n.fireTimeLocal) &&
                           _upsert.Bind(9, std::int64_t(row.status));
      if (!isBound || !_upsert.Run()) {
        _upsert.Reset();
        return false;
      }
    }
    if (_isAnswerDirty && answer) {
      if (!_answer.Bind(1, std::string_view(*answer ? "allowed" : "denied")) || !_answer.Run()) return false;
    }
    return true;
  }

  void Committed() override {
    _dirty.clear();
    _isAnswerDirty = false;
  }

  void Close() override {
    _upsert.Finalize();
    _delete.Finalize();
    _answer.Finalize();
  }

 private:
  std::set<int> _dirty;
  bool _isAnswerDirty = false;
  SqliteStatement _upsert, _delete, _answer;
};

LocalNotificationService::LocalNotificationService(const Clock& clock, PermissionMode mode)
    : _clock(clock), _mode(mode), _tables(std::make_shared<Tables>()) {}

LocalNotificationService::~LocalNotificationService() = default;

// Shared ownership lets the store hold the table for as long as it needs, independent of this
// service.
std::shared_ptr<StoreTable> LocalNotificationService::Table() const {
  return _tables;
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  _channels[channel.id] = channel;
}

NotificationStatus LocalNotificationService::CheckStatus(int id) {
  if (!_tables->isOpen) return NotificationStatus::Unavailable;
  auto found = _tables->rows.find(id);
  if (found == _tables->rows.end()) return NotificationStatus::Undetermined;
  const ScheduledNotification& row = found->second;
  // The clock counts as well as the stored status: a row whose time has passed is Delivered here
  // even before TakeNewlyDue has marked it.
  if (row.status == NotificationStatus::Delivered || row.notification.fireTime <= _clock.UtcNow())
    return NotificationStatus::Delivered;
  return NotificationStatus::Scheduled;
}

void LocalNotificationService::Cancel(int id) {
  _tables->Erase(id);
  // Taken off both lists, so the cancelled id is not considered by the next TakeNewlyDue.
  _scheduledThisRun.erase(id);
}

void LocalNotificationService::Store(const Notification& notification, const std::string& channel) {
  // A notification on a channel nobody registered is dropped, as the phone would.
  if (!_channels.count(channel)) return;
  ScheduledNotification row{notification, channel, NotificationStatus::Scheduled};
  // Cuts the time to whole seconds, downwards: 12:00:07.9 is kept as 12:00:07.
  row.notification.fireTime = std::chrono::floor<std::chrono::seconds>(notification.fireTime);
  _tables->Put(std::move(row));
  // TakeNewlyDue looks at these ids only, so rows loaded from an earlier run are not handed out by
  // it.
  _scheduledThisRun.insert(notification.id);
}

void LocalNotificationService::Update(const Notification& notification, const std::string& channel) {
  // Storing under an id already in use replaces the row and sets it back to Scheduled, so an
  // update needs no separate path.
  Store(notification, channel);
}

void LocalNotificationService::Send(const Notification& notification, const std::string& channel, int id) {
  // Works on a copy, because the id passed in takes the place of the one the notification carries.
  Notification withId = notification;
  withId.id = id;
  Store(withId, channel);
}

PermissionStatus LocalNotificationService::Permission() const {
  // The player's answer goes before the configured mode: with the mode Denied and an answer of
  // allow, the result is Allowed.
  if (_tables->answer) return *_tables->answer ? PermissionStatus::Allowed : PermissionStatus::Denied;
  switch (_mode) {
    case PermissionMode::Granted:
      return PermissionStatus::Allowed;
    case PermissionMode::Denied:
      return PermissionStatus::Denied;
    case PermissionMode::Ask:
      return PermissionStatus::RequestPending;
  }
  return PermissionStatus::Denied;
}

std::shared_ptr<PermissionRequest> LocalNotificationService::RequestPermission() {
  // Prompts only while the question is open. Once the answer or the mode settles it, the returned
  // request already has its final status.
  if (Permission() == PermissionStatus::RequestPending) Prompt();
  return std::make_shared<Request>(*this);
}

void LocalNotificationService::OpenPermissionSettings() {
  // Asks without looking at the present permission, so the player can change an answer given
  // before.
  Prompt();
}

void LocalNotificationService::Prompt() {
  if (!_prompt || _tables->isPromptOpen) return;
  // Set before the screen is called: if it answers at once, the callback clears the flag
  // afterwards and a later prompt can still open.
  _tables->isPromptOpen = true;
  // The screen may outlive the service at shutdown; it answers through a weak link.
  _prompt([tables = std::weak_ptr<Tables>(_tables)](bool allow) {
    if (auto alive = tables.lock()) {
      alive->SetAnswer(allow);
      alive->isPromptOpen = false;
    }
  });
}

std::vector<ScheduledNotification> LocalNotificationService::Schedule() const {
  std::vector<ScheduledNotification> rows;
  for (const auto& [id, row] : _tables->rows) rows.push_back(row);
  return SoonestFirst(std::move(rows));
}

std::vector<Notification> LocalNotificationService::TakeNewlyDue() {
  std::vector<Notification> due;
  const TimePoint now = _clock.UtcNow();
  // Loops over a copy, because ids are erased from the set inside the loop.
  for (int id : std::set<int>(_scheduledThisRun)) {
    auto found = _tables->rows.find(id);
    if (found == _tables->rows.end() || found->second.notification.fireTime > now) continue;
    ScheduledNotification row = found->second;
    // Marked as delivered whatever the permission is. Without permission the row is left out of
    // the result, and it does not pop up later if the player then allows notifications.
    row.status = NotificationStatus::Delivered;
    _tables->Put(row);
    _scheduledThisRun.erase(id);
    if (Permission() == PermissionStatus::Allowed) due.push_back(row.notification);
  }
  return due;
}

bool LocalPermissionQuery::HasUserAuthorizedPermission(const std::string& permission) {
  // Answers for the notification permission alone; another permission name gives false.
  return permission == POST_NOTIFICATIONS && _service.Permission() == PermissionStatus::Allowed;
}

std::vector<ScheduledNotification> ReadPendingSchedule(const std::filesystem::path& file, TimePoint now,
                                                       std::string* error) {
  std::vector<ScheduledNotification> rows;
  std::error_code missing;
  // Remembered so that a missing file gives an empty schedule without an error, while a file that
  // exists but cannot be read gives one.
  const bool exists = std::filesystem::exists(file, missing);
  sqlite3* db = nullptr;
  // Read-write without create: a missing file stays missing, and a journal left by
  // a killed game is folded in.
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    // Reading the file's own table list tells a file that is no database (or is
    // locked) from one that merely has no schedule yet.
    code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    SqliteStatement select;
    // A database without the table fails to prepare but leaves `code` at SQLITE_OK, so it counts
    // as an empty schedule and not as an error.
    if (code == SQLITE_OK && select.Prepare(db, kSelectAll))
      while (select.NextRow())
        if (auto row = ReadRow(select); row && row->notification.fireTime > now)
          rows.push_back(std::move(*row));
  }
  if (code != SQLITE_OK && exists && error)
    *error = "cannot read " + file.string() + " (" + sqlite3_errstr(code) + ")";
  // SQLite can return a handle even when opening failed, so it is closed on both paths; closing
  // null does nothing.
  sqlite3_close_v2(db);
  return SoonestFirst(std::move(rows));
}

// Reads and marks in one transaction, so a notification is returned only if its delivered status
// was saved. On failure the marks are rolled back, the result is empty, and the rows are still due
// at the next call.
DueNotifications TakeDueFromFile(const std::filesystem::path& file, TimePoint now, std::string* error) {
  DueNotifications taken;
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return taken;
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // The code is passed in because ROLLBACK would replace the connection's last error. The close is
  // the v2 form, which tolerates statements that are not finalised yet.
  const auto fail = [&](int failed) {
    if (error) *error = "cannot deliver from " + file.string() + " (" + sqlite3_errstr(failed) + ")";
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return DueNotifications{};
  };
  if (code != SQLITE_OK) return fail(code);
  sqlite3_busy_timeout(db, 1000);
  // IMMEDIATE takes the write lock before reading, so another process cannot change the rows
  // between the select and the update. It waits up to the 1000 ms set above.
  if ((code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(code);
  SqliteStatement tables;
  bool hasSchedule = false;
  if (tables.Prepare(db,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'notifications'") &&
      tables.NextRow())
    hasSchedule = tables.Int(0) > 0;
  tables.Finalize();
  // A database that has no schedule yet is no error: the transaction ends without a write and
  // nothing is due.
  if (!hasSchedule) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return taken;
  }
  std::vector<ScheduledNotification> rows;
  {
    SqliteStatement select;
    if (!select.Prepare(db, kSelectAll)) return fail(sqlite3_errcode(db));
    while (select.NextRow())
      if (auto row = ReadRow(select);
          row && row->status == NotificationStatus::Scheduled && row->notification.fireTime <= now)
        rows.push_back(std::move(*row));
  }
  SqliteStatement mark;
  if (!mark.Prepare(db, "UPDATE notifications SET status = ?1 WHERE id = ?2"))
    return fail(sqlite3_errcode(db));
  for (const auto& row : rows) {
    mark.Bind(1, std::int64_t(NotificationStatus::Delivered));
    mark.Bind(2, std::int64_t(row.notification.id));
    if (!mark.Run()) return fail(sqlite3_errcode(db));
  }
  // Finalised before COMMIT, so the statement does not hold the transaction or the connection
  // open.
  mark.Finalize();
  {
    SqliteStatement answer;
    if (answer.Prepare(db, "SELECT answer FROM notification_permission WHERE id = 1") && answer.NextRow())
      if (answer.Text(0) == "allowed") taken.answer = true;
    if (answer.Text(0) == "denied") taken.answer = false;
  }
  if ((code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(code);
  sqlite3_close_v2(db);
  rows = SoonestFirst(std::move(rows));
  // Filled from the back, so the latest comes first: rows due at 09:00, 10:00 and 11:00 are
  // returned as 11:00, 10:00, 09:00.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) taken.due.push_back(it->notification);
  return taken;
}

}  // namespace vornix
