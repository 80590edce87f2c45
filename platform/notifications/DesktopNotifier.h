#pragma once
// Shows a notification that comes due while the window runs as a desktop
// notification, when a notification daemon answers; otherwise shows nothing.
#include <chrono>
#include <string>
#include <vector>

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
  // Shown with a default action (a click on the pop-up); true when it was shown.
  bool ShowClickable(const Notification& notification);
  // Waits until a clickable pop-up is clicked (true), every one of them is closed, or
  // `timeout` has passed (false).
  bool WaitForClick(std::chrono::seconds timeout);

 private:
  bool _isAvailable = false;
  bool _isClicked = false;
  std::vector<void*> _clickable;  // NotifyNotification*, kept until the wait ends
};

}  // namespace vornix
