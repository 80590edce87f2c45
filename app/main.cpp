// vornix: opens the game window, or runs the same game headless for tests and
// automation (--headless --script FILE).
#include <iostream>
#include <optional>

#include "app/DataFolderLock.h"
#include "app/DesktopHost.h"
#include "app/DesktopPreferences.h"
#include "app/GameKeys.h"
#include "app/NotificationAgent.h"
#include "app/NotificationListing.h"
#include "app/Options.h"
#include "app/RaiseSocket.h"
#include "app/ResourceDir.h"
#include "app/Script.h"
#include "app/Session.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlUrl.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/text/Utf8.h"
#include "platform/url/AllowListUrlOpener.h"
#include "services/Logger.h"

namespace {

int RunHeadless(const vornix::LaunchOptions& launch, const std::filesystem::path& resourceDir,
                const std::string& readOnlyReason) {
  std::vector<vornix::ScriptCommand> commands;
  if (!launch.script.empty()) {
    std::string text;
    if (auto error = vornix::ReadScriptFile(launch.script, text)) {
      std::cerr << "vornix: " << error->message << "\n";
      return 1;
    }
    if (auto error = vornix::ParseScript(text, commands)) {
      std::cerr << "vornix: " << vornix::Printable(launch.script) << ":" << error->line << ": "
                << error->message << "\n";
      return 1;
    }
  }
  vornix::SessionConfig config;
  config.launch = launch;
  config.storeReadOnlyReason = readOnlyReason;
  config.finishBackgroundWorkEachFrame = true;
  if (!config.launch.device) config.launch.device = vornix::Screen{};
  config.resourceDir = resourceDir;
  // Offscreen drawing at the device's size; nothing is drawn until a screenshot asks.
  config.renderer = vornix::SdlRenderer::Offscreen();
  config.pictureCodec = std::make_shared<vornix::SdlPictureCodec>();
  vornix::Session session(config);
  // The start-up frame: the start hooks build the screens in it, so a script's first
  // command finds them. It takes no time, so the clock and the reels stand still.
  session.RunFrame(0);
  if (commands.empty()) {
    // Without a script: start up and run one second of frames.
    for (int i = 0; i < 60; ++i) session.RunFrame(1.0 / 60.0);
    return 0;
  }
  if (auto error = vornix::RunScript(session, commands)) {
    std::cerr << "vornix: " << vornix::Printable(launch.script) << ":" << error->line << ": "
              << error->message << "\n";
    return 1;
  }
  // The end of the script, or the game's own quit: what is pending is written now, as
  // when the window closes.
  session.Flush();
  return 0;
}

int RunWindow(const vornix::LaunchOptions& launch, const std::filesystem::path& resourceDir,
              const std::string& readOnlyReason, std::string& error) {
  vornix::SessionConfig config;
  config.launch = launch;
  config.storeReadOnlyReason = readOnlyReason;
  config.resourceDir = resourceDir;
  vornix::DesktopHostOptions options;
  // --device picks the window's shape; the world gets the window's real pixels.
  if (launch.device) {
    options.window.width = launch.device->width;
    options.window.height = launch.device->height;
  }
  options.window.icon = config.resourceDir / "Images" / "app_icon.png";
  auto host = vornix::DesktopHost::Open(options, error);
  if (!host) return -1;
  if (!launch.now.empty())
    std::cerr << "vornix: --now sets the clock of headless runs only; the window keeps the system clock\n";
  config.launch.device = host->screen();
  config.renderer = host->renderer();
  config.audio = host->audio();
  config.urlOpener = std::make_shared<vornix::AllowListUrlOpener>(vornix::SdlOpenUrl, vornix::LogError);
  config.pictureCodec = std::make_shared<vornix::SdlPictureCodec>();
  vornix::Session session(config);
  vornix::KeyBindings keys = vornix::GameKeys(session.game());
  vornix::BindFullscreenKeys(*host, session.dataDir(), keys);
  host->SetKeys(std::move(keys));
  // Notifications that come due while the window runs show on the desktop, checked
  // once a second.
  vornix::DesktopNotifier notifier("Vornix");
  vornix::LocalNotificationService* notifications = session.localNotifications();
  // A second copy started on the same data folder asks this one to come to the front.
  std::unique_ptr<vornix::RaiseListener> raise;
  std::string why;
  if (auto socket = vornix::RaiseSocketPath(session.dataDir(), why))
    raise = vornix::RaiseListener::Listen(*socket, why);
  if (!raise) vornix::LogError("a second copy cannot bring this window to the front: " + why);
  host->SetAfterFrame([&](long frame) {
    if (notifications && frame % 60 == 0)
      for (const auto& due : notifications->TakeNewlyDue()) notifier.Show(due);
    if (raise && raise->Poll() > 0) host->window().Raise();
  });
  return host->Run(session.world(), [&session] { session.Flush(); });
}

// Started from the menu while a window runs on the same data folder: that window comes
// to the front and this copy can leave quietly.
bool RaiseRunningWindow(const vornix::LaunchOptions& launch) {
  std::string why;
  const auto socket = vornix::RaiseSocketPath(vornix::DefaultDataDir(launch.dataDir), why);
  return socket && vornix::AskToRaise(*socket, std::chrono::seconds(1), why) == vornix::RaiseAnswer::Raised;
}

// Started from the menu, a copy that could not reach the running one says so on the
// desktop too, where nobody reads stderr.
void ShowAlreadyRunning(const char* argv0) {
  std::string error;
  const auto resources = vornix::FindResourceDir(argv0, error);
  const auto font = resources ? *resources / "Fonts" / "Rambla-Bold.ttf" : std::filesystem::path();
  if (!vornix::SdlWindow::ShowMessage("Vornix", "Vornix is already running.", font, error))
    std::cerr << "vornix: cannot show a message box: " << error << "\n";
}

int Run(int argc, char** argv) {
  vornix::LaunchOptions launch;
  if (auto exit = vornix::ParseLaunchOptions(argc, argv, launch)) return *exit;
  if (launch.listNotifications) return vornix::PrintPendingNotifications(launch, std::cout);
  if (launch.deliverNotifications) {
    std::string error;
    const auto resources = vornix::FindResourceDir(argv[0], error);
    if (!resources) {
      std::cerr << "vornix: " << error << "\n";
      return vornix::kExitNoResources;
    }
    return vornix::DeliverNotifications(launch, *resources);
  }
  const bool isWindow = !launch.headless && launch.script.empty();
  const auto dataDir = vornix::DefaultDataDir(launch.dataDir);
  // A window held by another copy is asked to come to the front at once; otherwise the
  // holder may be the notification agent, which lets go within a moment.
  std::optional<vornix::DataFolderLock> lock(std::in_place, dataDir);
  if (lock->result() == vornix::DataFolderLock::Result::HeldByAnother) {
    if (isWindow && RaiseRunningWindow(launch)) return 0;
    lock.emplace(dataDir, std::chrono::seconds(2));
  }
  if (lock->result() == vornix::DataFolderLock::Result::HeldByAnother) {
    std::cerr << "vornix: " << lock->error() << "; close it first\n";
    if (isWindow) ShowAlreadyRunning(argv[0]);
    return 1;
  }
  // Without the lock a second copy could write the same saved game: this one only reads it.
  const std::string readOnlyReason =
      lock->result() == vornix::DataFolderLock::Result::Unavailable ? lock->error() : std::string();
  std::string error;
  auto resourceDir = vornix::FindResourceDir(argv[0], error);
  if (!resourceDir) {
    std::cerr << "vornix: " << error << "\n";
    return vornix::kExitNoResources;
  }
  // A script steps simulated time, so it always runs headless.
  if (!launch.headless && launch.script.empty()) {
    int code = RunWindow(launch, *resourceDir, readOnlyReason, error);
    if (code >= 0) return code;
    std::cerr << "vornix: cannot open a window (" << error << "); running headless instead.\n";
  }
  launch.headless = true;
  return RunHeadless(launch, *resourceDir, readOnlyReason);
}

}  // namespace

// A path the system refuses (too long, say) in a filesystem call that throws ends the
// run with one line, as a bad option does.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "vornix: " << vornix::Printable(e.what(), 300) << "\n";
    return 2;
  }
}
