#pragma once
// The desktop's notification service. The schedule lives in its own table of the
// game's SQLite file and is written in the same per-frame transaction as the
// preferences; a notification whose fire time has passed reads as delivered.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/notifications/NotificationService.h"
#include "platform/permissions/PermissionQuery.h"
#include "platform/store/StoreTable.h"

namespace vornix {

struct ScheduledNotification {
  Notification notification;
  std::string channel;
  NotificationStatus status = NotificationStatus::Scheduled;  // as last written
};

// How the desktop answers the permission question: "granted", "denied", or "ask"
// (the game's own screen asks the player once).
enum class PermissionMode { Granted, Denied, Ask };
std::optional<PermissionMode> ParsePermissionMode(const std::string& text);

class LocalNotificationService : public NotificationService {
 public:
  // Shows the permission screen; the screen calls `answer` with the player's choice.
  using PermissionPrompt = std::function<void(std::function<void(bool allow)> answer)>;

  LocalNotificationService(const Clock& clock, PermissionMode mode);
  ~LocalNotificationService() override;

  // The table to attach to the preferences store.
  std::shared_ptr<StoreTable> Table() const;

  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus CheckStatus(int id) override;
  void Cancel(int id) override;
  void Update(const Notification& notification, const std::string& channel) override;
  void Send(const Notification& notification, const std::string& channel, int id) override;
  std::shared_ptr<PermissionRequest> RequestPermission() override;

  // The screen that asks for the permission, supplied by the game's screens.
  void SetPermissionPrompt(PermissionPrompt prompt) { _prompt = std::move(prompt); }
  // The answer that counts now: the player's stored one, else the mode's.
  PermissionStatus Permission() const;
  // Opens the permission screen again so the player can change the answer.
  void OpenPermissionSettings();

  // Every notification of the schedule, soonest first.
  std::vector<ScheduledNotification> Schedule() const;
  // Notifications that came due since the last call and were scheduled while
  // this process ran; they are marked delivered. Empty while not allowed.
  std::vector<Notification> TakeNewlyDue();

 private:
  class Tables;
  void Prompt();
  void Store(const Notification& notification, const std::string& channel);

  const Clock& _clock;
  PermissionMode _mode;
  std::shared_ptr<Tables> _tables;
  std::map<std::string, NotificationChannel> _channels;
  std::set<int> _scheduledThisRun;
  PermissionPrompt _prompt;
};

// The permission query of a desktop whose notifications come from the service.
class LocalPermissionQuery : public PermissionQuery {
 public:
  explicit LocalPermissionQuery(const LocalNotificationService& service) : _service(service) {}
  bool HasUserAuthorizedPermission(const std::string& permission) override;

 private:
  const LocalNotificationService& _service;
};

// Notifications of the schedule in a game's SQLite file that fire after `now`,
// soonest first; empty when the file or its schedule does not exist. A file that is
// there but cannot be read (not a database, locked) gives nothing and says why in
// `error`.
std::vector<ScheduledNotification> ReadPendingSchedule(const std::filesystem::path& file, TimePoint now,
                                                       std::string* error = nullptr);

// What the notification agent takes from a game's SQLite file while no game runs:
// the notifications still marked scheduled whose fire time has come, newest first,
// all marked delivered in one transaction, and the player's permission answer.
struct DueNotifications {
  std::vector<Notification> due;
  std::optional<bool> answer;  // none: the player was never asked
};
DueNotifications TakeDueFromFile(const std::filesystem::path& file, TimePoint now,
                                 std::string* error = nullptr);

}  // namespace vornix
