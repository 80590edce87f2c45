// window_spin_bench [SECONDS [WIDTH HEIGHT]]: the game window spinning without pause (a new spin as
// soon as one settles) for SECONDS (default 10) of 60 fps frames, then the frame rate
// it held and the processor cores it used (all threads, the graphics driver's too).
// Run it under Xvfb to see a machine without a graphics card; SDL_RENDER_DRIVER picks
// SDL's renderer.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/DesktopHost.h"
#include "app/Session.h"
#include "game/Game.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  if (!(seconds > 0)) {
    std::fprintf(stderr, "usage: window_spin_bench [SECONDS [WIDTH HEIGHT]]\n");
    return 2;
  }
  constexpr long kWarmUp = 60;  // the first second: pictures loaded, pieces made
  vornix::Game* game = nullptr;
  double cpuStart = 0;
  auto wallStart = std::chrono::steady_clock::now();
  vornix::DesktopHostOptions options;
  options.sound = false;
  if (argc > 3) {
    options.window.width = std::atoi(argv[2]);
    options.window.height = std::atoi(argv[3]);
  }
  options.frameLimit = kWarmUp + long(seconds * 60);
  std::vector<double> intervals;  // milliseconds between the ends of two frames
  auto lastFrameEnd = wallStart;
  options.afterFrame = [&](long frame) {
    const auto now = std::chrono::steady_clock::now();
    if (frame > kWarmUp)
      intervals.push_back(std::chrono::duration<double, std::milli>(now - lastFrameEnd).count());
    lastFrameEnd = now;
    if (frame == kWarmUp) {
      cpuStart = CpuSeconds();
      wallStart = std::chrono::steady_clock::now();
    }
    if (game && !game->isSpinning) {
      game->_credit = 1'000'000;
      game->StartSpin();
    }
  };
  std::string error;
  auto host = vornix::DesktopHost::Open(options, error);
  if (!host) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  vornix::SessionConfig config;
  config.launch.device = host->screen();
  config.launch.seed = 1;
  auto dir = std::filesystem::temp_directory_path() / "vornix-window-bench";
  std::filesystem::remove_all(dir);
  config.launch.dataDir = dir.string();
  config.resourceDir = VORNIX_RESOURCE_DIR;
  config.renderer = host->renderer();
  config.audio = host->audio();
  vornix::Session session(config);
  game = &session.game();
  host->Run(session.world(), {});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("renderer %s, %dx%d pixels: %.1f frames per second, %.2f cores\n",
              host->window().RendererName().c_str(), host->screen().width, host->screen().height,
              double(host->FramesRun() - kWarmUp) / wall, cpu / wall);
  if (!intervals.empty()) {
    std::sort(intervals.begin(), intervals.end());
    auto at = [&](double q) {
      return intervals[std::min(intervals.size() - 1, std::size_t(q * double(intervals.size())))];
    };
    const auto late = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 20; });
    std::printf(
        "frame to frame: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms; %ld of %zu over 20 ms\n",
        at(0.5), at(0.99), intervals.back(), long(late), intervals.size());
  }
  std::filesystem::remove_all(dir);
  return 0;
}
