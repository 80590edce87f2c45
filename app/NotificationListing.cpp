#include "app/NotificationListing.h"

#include "app/Session.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/notifications/LocalNotificationService.h"

namespace vornix {
namespace {

// A tab or line break inside a stored text would break the one-line-per-entry form.
std::string OneField(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

int PrintPendingNotifications(const LaunchOptions& launch, std::ostream& out) {
  const TimePoint now = ParseIsoUtc(launch.now).value_or(std::chrono::system_clock::now());
  const auto file = DefaultDataDir(launch.dataDir) / "preferences.sqlite";
  for (const auto& row : ReadPendingSchedule(file, now)) {
    const Notification& n = row.notification;
    out << n.id << '\t' << LocalText(n.fireTime) << '\t' << OneField(n.title) << '\t' << OneField(n.text)
        << '\n';
  }
  return out ? 0 : 1;
}

}  // namespace vornix
