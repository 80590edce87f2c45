// The game in a real window under Xvfb: keys typed through the X server and a
// controller button pressed on SDL's virtual joystick reach the game as a player's
// would.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/DesktopHost.h"
#include "app/DesktopPreferences.h"
#include "app/GameKeys.h"
#include "app/KeysView.h"
#include "app/Session.h"
#include "game/Game.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using vornix::test::Shell;

TEST(GameWindow, KeysAndAControllerPlayInTheWindow) {
  if (Shell("command -v Xvfb && command -v xdotool").exitCode != 0) GTEST_SKIP() << "needs Xvfb and xdotool";
  vornix::test::Xvfb x;
  std::string error;
  ASSERT_TRUE(x.Start(error)) << error;
  setenv("DISPLAY", x.display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const fs::path data = vornix::test::MakeTempFolder("vornix-game-window");

  vornix::DesktopHostOptions options;
  options.window.title = "vornix-game-window-" + std::to_string(getpid());
  options.sound = false;
  options.frameLimit = 900;
  auto host = vornix::DesktopHost::Open(options, error);
  ASSERT_TRUE(host) << error;

  vornix::SessionConfig config;
  config.launch.dataDir = data.string();
  config.launch.ads = "none";
  config.resourceDir = getenv("VORNIX_RESOURCES");
  config.launch.device = host->screen();
  config.renderer = host->renderer();
  config.audio = host->audio();
  vornix::Session session(config);
  vornix::KeyBindings keys = vornix::GameKeys(session.game());
  vornix::BindFullscreenKeys(*host, data, keys);
  host->SetKeys(std::move(keys));
  vornix::World& world = session.world();
  vornix::Game& game = session.game();

  // A controller plugged in while the game runs.
  const int pad =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(pad, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(pad);
  ASSERT_TRUE(joystick) << SDL_GetError();

  std::string problems, seen;
  auto type = [&](const std::string& key) {
    auto run = Shell("xdotool search --sync --name '^" + options.window.title +
                     "$' windowfocus --sync %1 key " + key);
    if (run.exitCode != 0) problems += "xdotool key " + key + ": " + run.output + "\n";
  };
  auto coverBoxes = [&] {
    int open = 0;
    for (const auto& child : world.Find("CoverView")->Children())
      if (!child->IsMarkedForDestroy() && child->size.x >= game.WIN_SIZE.x) ++open;
    return open;
  };
  host->SetAfterFrame([&](long frame) {
    switch (frame) {
      case 30:
        type("F1");
        break;
      case 45:
        seen += vornix::OpenKeysBox(world) ? "keys " : "no-keys ";
        type("Escape");
        break;
      case 60:
        seen += vornix::OpenKeysBox(world) ? "keys " : "closed ";
        type("Escape");
        break;
      case 75:
        seen += coverBoxes() == 1 ? "quit? " : "no-question ";
        type("Escape");
        break;
      case 90:
        seen += coverBoxes() == 0 ? "kept " : "still-open ";
        type("F11");
        break;
      case 120:
        seen += host->window().IsFullscreen() ? "fullscreen " : "windowed ";
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        break;
      case 122:
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        break;
      case 130:
        seen += game.isSpinning ? "spinning " : "still ";
        type("alt+Return");
        break;
      case 160:
        seen += host->window().IsFullscreen() ? "fullscreen" : "windowed";
        host->RequestQuit();
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(host->Run(world, [&] { session.Flush(); }), 0);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(pad);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(seen, "keys closed quit? kept fullscreen spinning windowed");
  // The last choice is remembered in the window's own file, not in the saved game.
  EXPECT_FALSE(vornix::LoadDesktopPreferences(data).fullscreen);
  EXPECT_TRUE(fs::exists(data / "desktop.json"));
  fs::remove_all(data);
}

// A second copy on the same data folder brings the running window to the front and
// leaves at once with status 0; the first plays on.
TEST(GameWindow, ASecondCopyRaisesTheFirstAndExits) {
  if (Shell("command -v Xvfb && command -v xdotool").exitCode != 0) GTEST_SKIP() << "needs Xvfb and xdotool";
  vornix::test::Xvfb x;
  std::string error;
  ASSERT_TRUE(x.Start(error)) << error;
  const fs::path dir = vornix::test::MakeTempFolder("vornix-one-window");
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  const std::string env =
      "DISPLAY=" + x.display +
      " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + (dir / "runtime").string() + " ";
  const std::string vornix = std::string(VORNIX_BINARY) + " --ads none --data-dir " + (dir / "data").string();
  pid_t first = fork();
  if (first == 0) {
    execl("/bin/sh", "sh", "-c",
          ("exec env " + env + vornix + " > " + (dir / "first.log").string() + " 2>&1").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The window is up once the X server knows it, and the socket is there.
  auto shown = Shell(env + "timeout 20 xdotool search --sync --name '^Vornix$'");
  bool listening = false;
  for (int i = 0; i < 200 && !listening; ++i) {
    for (const auto& entry : fs::directory_iterator(dir / "runtime"))
      listening = listening || entry.path().extension() == ".sock";
    if (!listening) usleep(20000);
  }
  auto second = Shell(env + "timeout 20 " + vornix);
  const bool firstRuns = waitpid(first, nullptr, WNOHANG) == 0;
  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_TRUE(listening);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output, "");
  EXPECT_TRUE(firstRuns);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first copy did not quit cleanly";
  fs::remove_all(dir);
}

// A copy that finds the data folder held and nobody answering on the socket (the
// holder runs headless, or hangs) says so where a player who started it from the menu
// sees it, and leaves with status 1 once that is closed.
TEST(GameWindow, ACopyThatCannotReachTheHolderSaysSoOnTheDesktop) {
  if (Shell("command -v Xvfb && command -v xdotool").exitCode != 0) GTEST_SKIP() << "needs Xvfb and xdotool";
  vornix::test::Xvfb x;
  std::string error;
  ASSERT_TRUE(x.Start(error)) << error;
  const fs::path dir = vornix::test::MakeTempFolder("vornix-held-folder");
  fs::create_directories(dir / "runtime");
  fs::create_directories(dir / "data");
  fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  const int lock = open((dir / "data" / "vornix.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::string env =
      "DISPLAY=" + x.display +
      " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + (dir / "runtime").string() + " ";
  vornix::test::RunResult second;
  std::thread secondCopy([&] {
    second = Shell(env + "timeout 20 " + VORNIX_BINARY + " --ads none --data-dir " + (dir / "data").string());
  });
  // The message is the only window on this display; Return is its OK, typed as a
  // player would (a key sent to the window itself outlives it: its release would go
  // to a window that is gone).
  const auto shown = Shell(env + "timeout 15 xdotool search --sync --name '^Vornix$' windowfocus --sync %1");
  const auto typed = Shell(env + "xdotool key Return");
  secondCopy.join();
  close(lock);
  EXPECT_EQ(shown.exitCode, 0) << "no message appeared: " << shown.output;
  EXPECT_EQ(typed.exitCode, 0) << typed.output;
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_NE(second.output.find("another copy of the game is using the data folder"), std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("cannot show a message box"), std::string::npos) << second.output;
  fs::remove_all(dir);
}

}  // namespace
