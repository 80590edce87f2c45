// What a machine evaluation of the math report's simulation costs: one spin is six
// machines' targets drawn with the game's draw rules, their paylines settled and the
// figures summed. The baseline is a plain loop of the same draws with the same
// generator and a table lookup of each line's win, nothing else (no grouping, no
// sums of squares). Rates are machine evaluations per second; "ratio" is the
// simulation's time over the baseline's, the two measured in turn in every iteration.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "tools/math/FastRandom.h"
#include "tools/math/Simulation.h"

namespace {

using namespace vornix::math;
using Clock = std::chrono::steady_clock;

constexpr long long kSpins = 200'000;

long long PlainLoop(FastRandom& random, int bet, int threshold) {
  const vornix::PaylineWinTable& table = vornix::PaylineWins();
  long long sum = 0;
  for (long long i = 0; i < kSpins * kMachines; ++i)
    sum += table.Win(PaylineOf(vornix::DrawTargets(random, threshold)), bet);
  return sum;
}

void MachineEvaluation(benchmark::State& state) {
  FastRandom simulated(1, 0), plain(1, 1);
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    SpinSums sums;
    PlaySpins(simulated, 3, false, kSpins, sums);
    benchmark::DoNotOptimize(sums);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(PlainLoop(plain, 3, ThresholdOf(false)));
    const auto t2 = Clock::now();
    const double mine = std::chrono::duration<double>(t1 - t0).count();
    ours += mine;
    baseline += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(mine);
  }
  const double evaluations = double(state.iterations()) * kSpins * kMachines;
  state.counters["evaluations_per_s"] = evaluations / ours;
  state.counters["baseline_per_s"] = evaluations / baseline;
  state.counters["ratio"] = ours / baseline;
}
BENCHMARK(MachineEvaluation)->UseManualTime()->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One row of the report (1,000,000 spins) on 1, 2, 4, ... threads; "per_thread" is
// the evaluations per wall second each thread managed, "per_cpu_s" per second of
// processor time over all threads: on a busy machine the threads may not all get a
// core, and per_cpu_s shows whether they slowed each other down.
void ReportRow(benchmark::State& state) {
  const int threads = int(state.range(0));
  constexpr long long kRowSpins = 1'000'000;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(Simulate(1, 0, 3, false, kRowSpins, threads));
  state.counters["per_cpu_s"] =
      double(state.iterations()) * kRowSpins * kMachines / (ProcessCpuSeconds() - cpuStart);
  state.counters["evaluations_per_s"] =
      benchmark::Counter(double(state.iterations()) * kRowSpins * kMachines, benchmark::Counter::kIsRate);
  state.counters["per_thread"] = benchmark::Counter(
      double(state.iterations()) * kRowSpins * kMachines / threads, benchmark::Counter::kIsRate);
}
BENCHMARK(ReportRow)->RangeMultiplier(2)->Range(1, 8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
