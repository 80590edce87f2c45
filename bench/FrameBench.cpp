// What a frame of the play screen costs: start-up, an idle frame, a frame while the
// eighteen reels spin, and drawing a still frame offscreen at phone resolution.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Session.h"
#include "bench/PlainDraws.h"
#include "game/Game.h"
#include "platform/engine/FixedStep.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlRenderer.h"
#include "reels/Item.h"
#include "reels/Reel.h"
#include "screens/BigWinCelebration.h"

namespace {

using vornix::Node;
using vornix::Session;
using vornix::SessionConfig;

std::filesystem::path DataDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vornix-bench" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

SessionConfig Config(std::shared_ptr<vornix::Renderer> renderer = nullptr, const std::string& name = "") {
  SessionConfig config;
  config.launch.headless = true;
  config.launch.device = vornix::Screen{};
  config.launch.seed = 1;
  config.launch.now = "2026-12-31T10:00:00Z";
  config.launch.dataDir = DataDir(name).string();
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

// The flat baseline of the two frames above: the fixed-step and frame hooks of the
// same components (those active after start-up, or half a second into a spin, when
// all eighteen reels run), called from a plain list made once, as many fixed steps
// per frame as the world runs. The world's frame adds the rest: the list of active
// components, each node's hierarchy-active, input, tasks and the end of the frame.
// No task runs here, so the reels never take their stop: they spin at full speed
// throughout, where the world's spinning frame also meets their slowing down and the
// settled result.
void FlatHooks(benchmark::State& state, bool spinning) {
  Session session(Config());
  session.RunFrame(kFrame);
  vornix::World& world = session.world();
  if (spinning) {
    session.game()._credit = 1'000'000;
    session.game().StartSpin();
    for (int i = 0; i < 30; ++i) session.RunFrame(kFrame);  // the last reels start at 0.4 s
  }
  std::vector<vornix::Component*> components;
  for (auto& weak : world.ActiveComponents())
    if (vornix::Component* c = weak.Get()) components.push_back(c);
  vornix::FixedStepAccumulator steps(world.time.fixedStep);
  for (auto _ : state) {
    world.time.inFixedStep = true;
    for (int i = steps.Advance(kFrame); i > 0; --i)
      for (vornix::Component* c : components) c->OnFixedStep();
    world.time.inFixedStep = false;
    for (vornix::Component* c : components) c->OnFrame();
  }
  state.counters["components"] = double(components.size());
}
BENCHMARK_CAPTURE(FlatHooks, Idle, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FlatHooks, Spinning, true)->Unit(benchmark::kMicrosecond);

// A frame while the eighteen reels spin, drawn offscreen: the reels drawn between
// steps with their symbols blurred at speed, beside a second game whose blur is taken
// off again before drawing (the sharp symbols, as spinning frames were drawn before
// the blur). The two take their frames in turn within every iteration, so both meet
// the same machine; the time shown is the blurred game's, "ratio" its total over the
// sharp one's.
void DrawSpinningFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  struct Run {
    std::shared_ptr<vornix::SdlRenderer> renderer = vornix::SdlRenderer::Offscreen();
    Session session;
    explicit Run(const char* name) : session(Config(renderer, name)) { session.RunFrame(kFrame); }
    void Frame(bool blurred) {
      vornix::Game& game = session.game();
      if (!game.isSpinning) {
        game._credit = 1'000'000;
        game.StartSpin();
      }
      session.RunFrame(kFrame);
      if (!blurred)
        for (auto& machine : game._reels)
          for (auto& reel : machine)
            if (reel)
              for (auto& cell : reel->items)
                if (cell) cell->node().GetImage()->blend = 0;
      renderer->Draw(session.world());
    }
  };
  Run blurred("-blurred"), sharp("-sharp");
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    blurred.Frame(true);
    const auto t1 = Clock::now();
    sharp.Frame(false);
    const auto t2 = Clock::now();
    const double mine = std::chrono::duration<double>(t1 - t0).count();
    ours += mine;
    plain += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(mine);
  }
  state.counters["sharp_ms"] = plain / double(state.iterations()) * 1e3;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(DrawSpinningFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The still play screen drawn by the renderer and by the plain baseline (each picture
// scaled once to its drawn size), in turn within every iteration so both meet the same
// machine. The time shown is the renderer's; "ratio" is the renderer's total over the
// baseline's. ScaledAtDraw is the renderer letting SDL scale at every draw.
void DrawStillFrame(benchmark::State& state, vornix::PictureScaling scaling) {
  using Clock = std::chrono::steady_clock;
  auto renderer = vornix::SdlRenderer::Offscreen(scaling);
  Session session(Config(renderer));
  session.RunFrame(kFrame);
  renderer->Draw(session.world());  // fill the caches
  const vornix::Screen& screen = session.world().screen;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(target);
  double ours = 0, plain = 0;
  {
    vornix::bench::PlainFrame baseline(plainRenderer, vornix::bench::PlainDrawsOf(session.world()));
    baseline.Draw();
    for (auto _ : state) {
      const auto t0 = Clock::now();
      renderer->Draw(session.world());
      const auto t1 = Clock::now();
      baseline.Draw();
      const auto t2 = Clock::now();
      const double mine = std::chrono::duration<double>(t1 - t0).count();
      ours += mine;
      plain += std::chrono::duration<double>(t2 - t1).count();
      state.SetIterationTime(mine);
    }
  }
  SDL_DestroyRenderer(plainRenderer);
  SDL_FreeSurface(target);
  state.counters["baseline_ms"] = plain / double(state.iterations()) * 1e3;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK_CAPTURE(DrawStillFrame, KeptAtSize, vornix::PictureScaling::KeepAtSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawStillFrame, ScaledAtDraw, vornix::PictureScaling::AtDraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole frame, stepped and drawn offscreen at phone resolution: while the eighteen
// reels spin, and while a big win celebrates (seed 129's first spin wins 2,430 at bet
// 3; the celebration starts again whenever it ends). A celebration never shares a frame
// with spinning reels: the press that starts the next spin ends it. Both sessions run
// in turn within each iteration so they meet the same machine; "ratio" is the
// celebrating frame's time over the spinning one's. changedOnly: the window's way of
// redrawing only what changed, else every frame whole.
struct DrawnSession {
  DrawnSession(vornix::Redrawing redrawing, std::uint64_t seed)
      : renderer(vornix::SdlRenderer::Offscreen(vornix::PictureScaling::KeepAtSize, redrawing)),
        session(Seeded(Config(renderer), seed)) {
    session.RunFrame(kFrame);
  }
  static SessionConfig Seeded(SessionConfig config, std::uint64_t seed) {
    config.launch.seed = seed;
    return config;
  }
  double Frame() {
    const auto t0 = std::chrono::steady_clock::now();
    session.RunFrame(kFrame);
    renderer->Draw(session.world());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::shared_ptr<vornix::SdlRenderer> renderer;
  Session session;
};

void DrawnFrames(benchmark::State& state) {
  const auto redrawing = state.range(0) ? vornix::Redrawing::Changed : vornix::Redrawing::Whole;
  DrawnSession spinning(redrawing, 1), celebrating(redrawing, 129);
  vornix::Game& big = celebrating.session.game();
  big.StartSpin();
  for (int i = 0; i < 60 * 10 && !celebrating.session.world().Find("BigWinView/Celebration"); ++i)
    celebrating.Frame();
  if (big._win != 2430) state.SkipWithError("seed 129 no longer wins 2,430 on its first spin");
  double plain = 0, busy = 0;
  for (auto _ : state) {
    vornix::Game& game = spinning.session.game();
    if (!game.isSpinning) {
      game._credit = 1'000'000;
      game.StartSpin();
    }
    if (Node* shown = celebrating.session.world().Find("BigWinView/Celebration"); shown && !state.range(1))
      celebrating.session.world().DestroyImmediate(shown);
    if (state.range(1) && !celebrating.session.world().Find("BigWinView/Celebration"))
      vornix::BigWinCelebration::Start(big, vornix::WinTier::Huge);
    const double a = spinning.Frame();
    const double b = celebrating.Frame();
    plain += a;
    busy += b;
    state.SetIterationTime(b);
  }
  state.counters["spinning_ms"] = plain / double(state.iterations()) * 1e3;
  state.counters["celebrating_ms"] = busy / double(state.iterations()) * 1e3;
  state.counters["ratio"] = plain > 0 ? busy / plain : 0;
}
BENCHMARK(DrawnFrames)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"changedOnly", "celebration"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The house interstitial's turning wheel, stepped and drawn offscreen at phone
// resolution, redrawing only what changed, one 3.2 s loop of 192 frames an iteration:
// its mean and its longest frame beside a spinning frame's mean; "first_loop_ms" is the
// longest frame of the first loop, which decodes the ad's pictures.
void DrawnInterstitial(benchmark::State& state) {
  DrawnSession spinning(vornix::Redrawing::Changed, 1), ad(vornix::Redrawing::Changed, 1);
  for (int i = 0; i < 72; ++i) ad.Frame();  // the house network has answered its loads
  ad.session.game().ShowInterstitial(nullptr);
  if (!ad.session.world().Find("AdView/Creative/Wheel")) state.SkipWithError("no interstitial on screen");
  double plain = 0, total = 0, longest = 0, first = 0;
  long frames = 0;
  for (int i = 0; i < 192; ++i) first = std::max(first, ad.Frame());
  for (auto _ : state) {
    double loop = 0;
    for (int i = 0; i < 192; ++i) {
      vornix::Game& game = spinning.session.game();
      if (!game.isSpinning) {
        game._credit = 1'000'000;
        game.StartSpin();
      }
      plain += spinning.Frame();
      const double t = ad.Frame();
      loop += t;
      longest = std::max(longest, t);
      ++frames;
    }
    total += loop;
    state.SetIterationTime(loop / 192);
  }
  state.counters["spinning_ms"] = plain / double(frames) * 1e3;
  state.counters["interstitial_ms"] = total / double(frames) * 1e3;
  state.counters["longest_ms"] = longest * 1e3;
  state.counters["first_loop_ms"] = first * 1e3;
}
BENCHMARK(DrawnInterstitial)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
