#include "app/NotificationAgent.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "app/DataFolderLock.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/text/Utf8.h"

extern char** environ;

namespace vornix {
namespace {

constexpr auto kClickWait = std::chrono::minutes(5);

bool IsAllowed(const LaunchOptions& launch, const std::filesystem::path& resourceDir,
               const std::filesystem::path& dataDir, std::optional<bool> answer) {
  if (answer) return *answer;
  const LoadedSettings settings = LoadSettings(resourceDir, dataDir, launch.settings);
  std::vector<std::string> problems;
  return NotificationPermissionFor(launch, settings.merged, problems) == PermissionMode::Granted;
}

// The game, on the same data folder, as a process of its own that outlives the agent.
void StartGame(const std::filesystem::path& dataDir) {
  std::string self = "/proc/self/exe", program = "vornix", option = "--data-dir", folder = dataDir.string();
  char* argv[] = {program.data(), option.data(), folder.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0)
    std::cerr << "vornix: cannot start the game\n";
}

}  // namespace

int DeliverNotifications(const LaunchOptions& launch, const std::filesystem::path& resourceDir) {
  const std::filesystem::path dataDir = DefaultDataDir(launch.dataDir);
  std::error_code ec;
  // No game was ever played here: nothing is scheduled.
  if (!std::filesystem::is_directory(dataDir, ec)) return 0;
  std::vector<Notification> shown;
  bool isAllowed = false;
  // Asked before the lock is taken: a notification service started on demand may take
  // a moment, and a game starting meanwhile would wait for it.
  DesktopNotifier notifier("Vornix");
  {
    const DataFolderLock lock(dataDir);
    // A running game shows its own notifications; the schedule is its to change.
    if (lock.result() == DataFolderLock::Result::HeldByAnother) return 0;
    if (lock.result() == DataFolderLock::Result::Unavailable) {
      std::cerr << "vornix: " << Printable(lock.error(), 300) << "; no notifications delivered\n";
      return 1;
    }
    // Marked delivered now, they would never be seen: they wait for a run that can show them.
    if (!notifier.IsAvailable()) {
      std::cerr << "vornix: no notification service answers; what is due waits for the next run\n";
      return 0;
    }
    const TimePoint now = ParseIsoUtc(launch.now).value_or(std::chrono::system_clock::now());
    std::string error;
    DueNotifications taken = TakeDueFromFile(dataDir / "preferences.sqlite", now, &error);
    if (!error.empty()) {
      std::cerr << "vornix: " << Printable(error, 300) << "\n";
      return 1;
    }
    isAllowed = IsAllowed(launch, resourceDir, dataDir, taken.answer);
    // The newest few; older ones stay delivered without a pop-up of their own.
    if (taken.due.size() > kAgentMaxPopups) taken.due.resize(kAgentMaxPopups);
    shown = std::move(taken.due);
  }
  if (!isAllowed || shown.empty()) return 0;
  int count = 0;
  for (const auto& notification : shown) count += notifier.ShowClickable(notification) ? 1 : 0;
  if (count > 0 && notifier.WaitForClick(std::chrono::duration_cast<std::chrono::seconds>(kClickWait)))
    StartGame(dataDir);
  return 0;
}

}  // namespace vornix
