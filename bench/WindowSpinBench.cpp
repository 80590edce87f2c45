// window_spin_bench [SECONDS [WIDTH HEIGHT [spin|idle]]]: the game window spinning without
// pause (a new spin as soon as one settles), or standing idle, for SECONDS (default
// 10) of 60 fps frames, then the frame rate it held, the processor cores it used (all
// threads, the graphics driver's too) and the time from one frame to the next
// (median, 90th and 99th percentile, and the share over 20 ms), and the share of the
// window drawn anew per frame on average. Run it under Xvfb to
// see a machine without a graphics card; SDL_RENDER_DRIVER picks SDL's renderer.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "app/Session.h"
#include "game/Game.h"
#include "platform/sdl/DamageTracker.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Milliseconds from one frame to the next: the given share of them are at most this.
double Percentile(std::vector<double> sorted, double share) {
  if (sorted.empty()) return 0;
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, size_t(share * double(sorted.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  const bool spin = argc <= 4 || std::string(argv[4]) != "idle";
  if (!(seconds > 0) || (argc > 4 && spin && std::string(argv[4]) != "spin")) {
    std::fprintf(stderr, "usage: window_spin_bench [SECONDS [WIDTH HEIGHT [spin|idle]]]\n");
    return 2;
  }
  constexpr long kWarmUp = 60;  // the first second: pictures loaded, pieces made
  vornix::Game* game = nullptr;
  double cpuStart = 0;
  auto wallStart = std::chrono::steady_clock::now();
  auto lastFrame = wallStart;
  std::vector<double> intervals;  // milliseconds
  double redrawn = 0;             // pixels, summed over the frames measured
  std::unique_ptr<vornix::DesktopHost> host;
  vornix::DesktopHostOptions options;
  options.sound = false;
  if (argc > 3) {
    options.window.width = std::atoi(argv[2]);
    options.window.height = std::atoi(argv[3]);
  }
  options.frameLimit = kWarmUp + long(seconds * 60);
  options.afterFrame = [&](long frame) {
    const auto now = std::chrono::steady_clock::now();
    if (frame == kWarmUp) {
      cpuStart = CpuSeconds();
      wallStart = now;
    }
    if (frame > kWarmUp) {
      intervals.push_back(std::chrono::duration<double, std::milli>(now - lastFrame).count());
      const vornix::Damage& damage = host->window().renderer()->LastDamage();
      if (damage.whole) redrawn += double(host->screen().width) * double(host->screen().height);
      for (const auto& a : damage.areas) redrawn += double(a.w) * double(a.h);
    }
    lastFrame = now;
    if (spin && game && !game->isSpinning) {
      game->_credit = 1'000'000;
      game->StartSpin();
    }
  };
  std::string error;
  host = vornix::DesktopHost::Open(options, error);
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
  const double late =
      double(std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 20; }));
  std::printf(
      "renderer %s, %dx%d pixels, %s: %.1f frames per second, %.2f cores; frame to frame %.1f ms median, "
      "%.1f p90, %.1f p99, %.1f %% over 20 ms; %.0f %% of the window drawn a frame\n",
      host->window().RendererName().c_str(), host->screen().width, host->screen().height,
      spin ? "spinning" : "idle", double(host->FramesRun() - kWarmUp) / wall, cpu / wall,
      Percentile(intervals, 0.5), Percentile(intervals, 0.9), Percentile(intervals, 0.99),
      intervals.empty() ? 0 : 100 * late / double(intervals.size()),
      intervals.empty()
          ? 0
          : 100 * redrawn /
                (double(intervals.size()) * double(host->screen().width) * double(host->screen().height)));
  std::filesystem::remove_all(dir);
  return 0;
}
