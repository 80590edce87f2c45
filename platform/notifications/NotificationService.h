#pragma once
// The device's local-notification service: channels, notifications under ids the
// game chooses, their status, and the permission to post them.
#include <memory>
#include <string>

#include "platform/clock/Clock.h"

namespace vornix {

// Importance on the service's 0..4 scale.
enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
// Who may see a notification on the lock screen.
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  std::string group;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct Notification {
  int id = 0;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  TimePoint fireTime;         // the instant it fires
  std::string fireTimeLocal;  // the same as the local wall time it was computed in
};

enum class NotificationStatus { Unavailable = -1, Undetermined = 0, Scheduled = 1, Delivered = 2 };

enum class PermissionStatus {
  NotRequested,
  Allowed,
  Denied,
  DeniedDontAskAgain,
  RequestPending,
  NotificationsBlocked
};

// One request for the permission to post notifications; the player's answer may
// come frames later.
class PermissionRequest {
 public:
  virtual ~PermissionRequest() = default;
  virtual PermissionStatus Status() const = 0;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual NotificationStatus CheckStatus(int id) = 0;
  // Removes the notification of an id, delivered or pending.
  virtual void Cancel(int id) = 0;
  // Replaces the pending notification of the notification's id.
  virtual void Update(const Notification& notification, const std::string& channel) = 0;
  virtual void Send(const Notification& notification, const std::string& channel, int id) = 0;
  virtual std::shared_ptr<PermissionRequest> RequestPermission() = 0;
};

const char* StatusName(NotificationStatus status);
const char* StatusName(PermissionStatus status);

}  // namespace vornix
