// The picture the program draws: headless screenshots at the device's size, the
// fallback when there is no display, and a real window under Xvfb clicked with a
// real pointer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DesktopHost.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/Xvfb.h"

namespace {

namespace fs = std::filesystem;

using vornix::test::PngSize;
using vornix::test::RunResult;
using vornix::test::Shell;

using Screenshots = vornix::test::ProgramTest;

// The size is read back from the PNG's header by PngSize, which gives {0, 0} for a missing or
// foreign file, so a screenshot that was never written fails here too.
TEST_F(Screenshots, AHeadlessScreenshotHasTheDevicesPixelSize) {
  struct Case {
    const char* device;
    int width, height;
  };
  const Case cases[] = {
      {"1080x1920@480", 1080, 1920}, {"720x1280@320", 720, 1280}, {"1536x2048@264", 1536, 2048}};
  for (const auto& c : cases) {
    auto png = dir / (std::string(c.device) + ".png");
    auto run = Vornix(std::string("--headless --device ") + c.device,
                      "frames 10\nscreenshot " + png.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(png), std::make_pair(c.width, c.height)) << c.device;
  }
  auto run = Vornix("--headless", "screenshot " + (dir / "no" / "such" / "dir.png").string() + "\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(":1: screenshot"), std::string::npos) << run.output;
}

TEST_F(Screenshots, WithoutADisplayTheProgramSaysSoAndPlaysHeadless) {
  // Neither --headless nor a script is passed, so the fallback has to come from the program
  // itself. Naming the x11 driver while both display variables are unset keeps SDL from settling
  // on another video driver.
  auto run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + std::string(VORNIX_BINARY) +
                   " --data-dir " + dir.string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("running headless"), std::string::npos) << run.output;
}

using vornix::test::Xvfb;

// The shell's own lookup: `command -v` exits with 0 only when it finds the name.
bool Installed(const char* tool) {
  return Shell(std::string("command -v ") + tool).exitCode == 0;
}

TEST(DesktopWindow, RealClicksReachButtonsThroughTheLetterboxAndCtrlQQuitsAfterFlushing) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  Xvfb x;
  std::string error;
  ASSERT_TRUE(x.Start(error)) << error;
  // Both variables must be set before DesktopHost::Open, since SDL reads them when it starts its
  // video part.
  setenv("DISPLAY", x.display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);

  vornix::DesktopHostOptions options;
  options.window.title = "vornix-window-test-" + std::to_string(getpid());
  options.sound = false;
  options.frameLimit = 600;  // ten seconds at most, should the quit never arrive
  options.keys.clicks = {{"Space", "Root/Button"}, {"B", "Root/Nowhere"}};
  // The frame callback below is built before the host and the world exist, so it reaches them
  // through these pointers. Both must be filled before Run.
  vornix::DesktopHost* hostPtr = nullptr;
  vornix::World* worldPtr = nullptr;
  int clicks = 0, trapClicks = 0, flushes = 0;
  // Trouble met inside the callbacks is gathered as text and checked once after the loop, so one
  // failed step does not stop the later ones.
  std::string problems;

  auto xdotool = [&](const std::string& actions) {
    // --sync waits until the window exists, and the ^ and $ make the title match whole. The
    // actions run on the window found, which %1 names.
    auto run = Shell("xdotool search --sync --name '^" + options.window.title + "$' " + actions);
    if (run.exitCode != 0) problems += "xdotool " + actions + ": " + run.output + "\n";
  };
  // Clicks the middle of a node, in window points, through the X server.
  auto clickAt = [&](vornix::SdlWindow::Point p) {
    xdotool("mousemove --window %1 " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  };
  auto pointOf = [&](const char* path) {
    vornix::World& w = *worldPtr;
    return hostPtr->window().WindowPoint(w.screen, vornix::Input::ScreenPointOf(w, *w.Find(path)));
  };
  // Each step has its own frame, with frames left between them, because input travels through the
  // X server and is seen only when a later frame polls it.
  options.afterFrame = [&](long frame) {
    if (frame == 10) clickAt(pointOf("Root/Button"));
    if (frame == 20) hostPtr->window().Resize(1080, 960);  // wider: bars left and right
    if (frame == 40) {
      if (hostPtr->window().MeasureScreen().width != 1080) problems += "the window did not resize\n";
      clickAt(pointOf("Root/Button"));
      clickAt({100, 480});  // in the left bar, where the trap would be without the fit
    }
    if (frame == 44) xdotool("key space");  // the bound key clicks the button
    if (frame == 46) xdotool("key b");      // a binding to a missing node does nothing
    if (frame == 50) xdotool("key ctrl+q");
  };

  // The host comes first because the world draws and plays through its renderer and audio;
  // declared later, the world is also destroyed first.
  auto host = vornix::DesktopHost::Open(options, error);
  ASSERT_TRUE(host) << error;
  hostPtr = host.get();
  vornix::WorldOptions worldOptions;
  worldOptions.screen = host->screen();
  worldOptions.renderer = host->renderer();
  worldOptions.audio = host->audio();
  ASSERT_EQ(worldOptions.screen.width, 540);
  ASSERT_EQ(worldOptions.screen.height, 960);
  vornix::World world(worldOptions);
  worldPtr = &world;
  vornix::Node& root = world.CreateRoot("Root");
  auto button = std::make_unique<vornix::Node>("Button");
  button->position = {100, -200, 0};
  button->size = {120, 80};
  button->AddImage().color = {0.2f, 0.8f, 0.2f, 1};
  button->AddButton().onClick = [&] { ++clicks; };
  root.AddChild(std::move(button));
  auto trap = std::make_unique<vornix::Node>("Trap");
  // From the centre of 540x960: 270 - 170 = 100 and 480 - 0 = 480. The 60x60 square spans x 70 to
  // 130, so an unfitted click at (100, 480) would hit it.
  trap->position = {-170, 0, 0};  // screen pixel (100, 480)
  trap->size = {60, 60};
  trap->AddImage();
  trap->AddButton().onClick = [&] { ++trapClicks; };
  root.AddChild(std::move(trap));

  EXPECT_EQ(host->Run(world, [&] { ++flushes; }), 0);
  EXPECT_EQ(problems, "");
  // One click each from frames 10, 40 and 44 (the space key); the b key adds none.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(trapClicks, 0);
  EXPECT_EQ(flushes, 1);
  EXPECT_LT(host->FramesRun(), 600) << "Ctrl+Q did not end the loop";
}

}  // namespace
