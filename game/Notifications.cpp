// The controller's notification operations: thin entry points into the schedule of
// services/NotificationScheduler, the permission request at start-up, and the
// permission query and settings shortcut the panels offer.
#include "game/Game.h"
#include "platform/notifications/NotificationService.h"
#include "platform/permissions/PermissionQuery.h"
#include "services/NotificationScheduler.h"
#include "services/Utilities.h"

namespace vornix {

void Game::SendNotifications() {
  if (_notifier) _notifier->SendNotifications(isHourly, hourlyDateTime, isDaily, dailyDateTime);
}

void Game::SendNotification(int id, const std::string& fireDate, const std::string& title,
                            const std::string& message) {
  if (_notifier) _notifier->SendNotification(id, fireDate, title, message);
}

void Game::SendNotification(int id, long long delaySecond, const std::string& title,
                            const std::string& message) {
  if (_notifier) _notifier->SendNotification(id, std::int64_t{delaySecond}, title, message);
}

Task Game::RequestNotificationPermission() {
  if (!_services.notifications) co_return;
  auto request = _services.notifications->RequestPermission();
  // The answer is not used: the schedule is the same whatever the player decides.
  while (request->Status() == PermissionStatus::RequestPending) co_await NextFrame();
}

bool Game::HasNotificationPermission() const {
  return _services.permissions && _services.permissions->HasUserAuthorizedPermission(POST_NOTIFICATIONS);
}

void Game::OpenNotificationSettings() {
  Utilities::OpenNotificationSettings();
}

}  // namespace vornix
