#include "app/NotificationListing.h"

#include <iostream>

#include "app/Session.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/text/Utf8.h"

namespace vornix {
namespace {

// Stored texts reach a terminal: every control (a tab or line break would also break
// the one-line-per-entry form), direction mark and byte that is not UTF-8 is shown
// escaped, and a long text is cut.
constexpr std::size_t kMaxFieldBytes = 200;

std::string OneField(std::string_view text) {
  return Printable(text, kMaxFieldBytes);
}

}  // namespace

int PrintPendingNotifications(const LaunchOptions& launch, std::ostream& out) {
  const TimePoint now = ParseIsoUtc(launch.now).value_or(std::chrono::system_clock::now());
  const auto file = DefaultDataDir(launch.dataDir) / "preferences.sqlite";
  std::string error;
  const auto rows = ReadPendingSchedule(file, now, &error);
  if (!error.empty()) {
    std::cerr << "vornix: " << Printable(error, 300) << "; no notifications listed\n";
    return 1;
  }
  for (const auto& row : rows) {
    const Notification& n = row.notification;
    out << n.id << '\t' << LocalText(n.fireTime) << '\t' << OneField(n.title) << '\t' << OneField(n.text)
        << '\n';
  }
  return out ? 0 : 1;
}

}  // namespace vornix
