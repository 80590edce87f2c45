#pragma once
// Shows a notification that comes due while the window runs as a desktop
// notification, when a notification daemon answers; otherwise shows nothing.
#include <string>

#include "platform/notifications/NotificationService.h"

namespace vornix {

class DesktopNotifier {
 public:
  explicit DesktopNotifier(const std::string& appName);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // True when a daemon answered at start.
  bool IsAvailable() const { return _isAvailable; }
  void Show(const Notification& notification);

 private:
  bool _isAvailable = false;
};

}  // namespace vornix
