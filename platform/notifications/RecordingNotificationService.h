#pragma once
// Test double of the notification service: keeps every call, and answers status
// and permission as the test sets them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/NotificationService.h"

namespace vornix {

class RecordingNotificationService : public NotificationService {
 public:
  struct Call {
    std::string name;  // RegisterChannel, CheckStatus, Cancel, Update, Send, RequestPermission
    int id = 0;
    Notification notification;
    std::string channel;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus CheckStatus(int id) override;
  void Cancel(int id) override;
  void Update(const Notification& notification, const std::string& channel) override;
  void Send(const Notification& notification, const std::string& channel, int id) override;
  std::shared_ptr<PermissionRequest> RequestPermission() override;

  // Send and Update make an id scheduled and Cancel undetermined; a test may
  // set any status in between (delivered, say).
  void SetStatus(int id, NotificationStatus status) { _statuses[id] = status; }
  // The status every request reports from now on.
  void SetPermissionStatus(PermissionStatus status) { *_permission = status; }

  const std::vector<Call>& Calls() const { return _calls; }
  std::vector<Call> CallsNamed(const std::string& name) const;
  const std::vector<NotificationChannel>& Channels() const { return _channels; }
  void ClearCalls() { _calls.clear(); }

 private:
  std::vector<Call> _calls;
  std::vector<NotificationChannel> _channels;
  std::map<int, NotificationStatus> _statuses;
  std::shared_ptr<PermissionStatus> _permission =
      std::make_shared<PermissionStatus>(PermissionStatus::Allowed);
};

}  // namespace vornix
