#include "platform/notifications/DesktopNotifier.h"

#include <libnotify/notify.h>

namespace vornix {

DesktopNotifier::DesktopNotifier(const std::string& appName) {
  if (!notify_init(appName.c_str())) return;
  // Asks the daemon for its name; without a session bus or daemon this fails at once.
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocolVersion = nullptr;
  _isAvailable = notify_get_server_info(&name, &vendor, &version, &protocolVersion);
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(protocolVersion);
  if (!_isAvailable) notify_uninit();
}

DesktopNotifier::~DesktopNotifier() {
  if (_isAvailable) notify_uninit();
}

void DesktopNotifier::Show(const Notification& notification) {
  if (!_isAvailable) return;
  NotifyNotification* shown =
      notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
  if (!shown) return;
  GError* error = nullptr;
  // A daemon that went away leaves the notification unshown; the game goes on.
  notify_notification_show(shown, &error);
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(shown));
}

}  // namespace vornix
