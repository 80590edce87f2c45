/*
 * Logs the service calls in order and keeps a status table by id, so a test can read back what was
 * asked. Send and Update write Scheduled into the table, Cancel removes the entry and CheckStatus
 * reads it. Fire times are not looked at, so an id turns delivered only through SetStatus.
 */
#include "platform/notifications/RecordingNotificationService.h"

namespace vornix {
namespace {

// Shares the status object with the service, so a later SetPermissionStatus also shows in requests
// already handed out.
class SharedStatusRequest : public PermissionRequest {
 public:
  explicit SharedStatusRequest(std::shared_ptr<PermissionStatus> status) : _status(std::move(status)) {}
  PermissionStatus Status() const override { return *_status; }

 private:
  std::shared_ptr<PermissionStatus> _status;
};

}  // namespace

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
  _channels.push_back(channel);
  _calls.push_back({"RegisterChannel", 0, {}, channel.id});
}

NotificationStatus RecordingNotificationService::CheckStatus(int id) {
  _calls.push_back({"CheckStatus", id, {}, {}});
  auto found = _statuses.find(id);
  // An id without an entry reads as undetermined; find, unlike operator[], adds none.
  return found == _statuses.end() ? NotificationStatus::Undetermined : found->second;
}

void RecordingNotificationService::Cancel(int id) {
  _calls.push_back({"Cancel", id, {}, {}});
  _statuses.erase(id);
}

void RecordingNotificationService::Update(const Notification& notification, const std::string& channel) {
  _calls.push_back({"Update", notification.id, notification, channel});
  _statuses[notification.id] = NotificationStatus::Scheduled;
}

void RecordingNotificationService::Send(const Notification& notification, const std::string& channel,
                                        int id) {
  _calls.push_back({"Send", id, notification, channel});
  // Keyed by the id argument, not by notification.id as in Update.
  _statuses[id] = NotificationStatus::Scheduled;
}

std::shared_ptr<PermissionRequest> RecordingNotificationService::RequestPermission() {
  _calls.push_back({"RequestPermission", 0, {}, {}});
  return std::make_shared<SharedStatusRequest>(_permission);
}

std::vector<RecordingNotificationService::Call> RecordingNotificationService::CallsNamed(
    const std::string& name) const {
  std::vector<Call> out;
  for (const auto& call : _calls)
    if (call.name == name) out.push_back(call);
  return out;
}

}  // namespace vornix
