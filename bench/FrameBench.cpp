// What a frame of the play screen costs: start-up, an idle frame, a frame while the
// eighteen reels spin, and drawing a still frame offscreen at phone resolution.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Session.h"
#include "game/Game.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using vornix::Session;
using vornix::SessionConfig;

std::filesystem::path DataDir() {
  auto dir = std::filesystem::temp_directory_path() / "vornix-bench";
  std::filesystem::remove_all(dir);
  return dir;
}

SessionConfig Config(std::shared_ptr<vornix::Renderer> renderer = nullptr) {
  SessionConfig config;
  config.launch.headless = true;
  config.launch.device = vornix::Screen{};
  config.launch.seed = 1;
  config.launch.now = "2026-12-31T10:00:00Z";
  config.launch.dataDir = DataDir().string();
  config.resourceDir = VORNIX_RESOURCE_DIR;
  config.renderer = std::move(renderer);
  return config;
}

constexpr double kFrame = 1.0 / 60.0;

void StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Session session(Config());
    session.RunFrame(kFrame);  // the start hook builds the play screen
    benchmark::DoNotOptimize(session.game()._credit);
  }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

void IdleFrame(benchmark::State& state) {
  Session session(Config());
  session.RunFrame(kFrame);
  for (auto _ : state) session.RunFrame(kFrame);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

void SpinningFrame(benchmark::State& state) {
  Session session(Config());
  session.RunFrame(kFrame);
  vornix::Game& game = session.game();
  for (auto _ : state) {
    if (!game.isSpinning) {
      state.PauseTiming();
      game._credit = 1'000'000;
      game.StartSpin();
      state.ResumeTiming();
    }
    session.RunFrame(kFrame);
  }
}
BENCHMARK(SpinningFrame)->Unit(benchmark::kMicrosecond);

void DrawStillFrame(benchmark::State& state) {
  auto renderer = vornix::SdlRenderer::Offscreen();
  Session session(Config(renderer));
  session.RunFrame(kFrame);
  renderer->Draw(session.world());  // fill the caches
  for (auto _ : state) renderer->Draw(session.world());
}
BENCHMARK(DrawStillFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
