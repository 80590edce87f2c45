// vornix-math: exact return to player and hit frequency of the game's rules, checked
// against seeded spins played with the same rules.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "tools/math/MathReport.h"
#include "tools/math/ReportFormat.h"

int main(int argc, char** argv) {
  using namespace vornix::math;
  CLI::App app{"Exact and simulated return to player of the six machines"};
  long long spins = 1'000'000;
  std::uint64_t seed = 1;
  bool isJson = false;
  int threads = 0;
  app.add_option("--spins", spins, "simulated spins per bet and streak state")
      ->check(CLI::Range(2LL, 1'000'000'000LL));
  app.add_option("--seed", seed, "seed of the simulated spins");
  app.add_flag("--json", isJson, "print JSON instead of a table");
  app.add_option("--threads", threads,
                 "threads to simulate on (default: one per core); the figures are the same")
      ->check(CLI::Range(1, 1024));
  CLI11_PARSE(app, argc, argv);

  const MathReport report = BuildReport(spins, seed, threads);
  if (isJson)
    std::cout << ToJson(report).dump(2) << '\n';
  else
    std::cout << ToTable(report);

  const auto disagreements = Disagreements(report, kAgreementZ);
  if (disagreements.empty()) return 0;
  std::cerr << DescribeDisagreements(disagreements, kAgreementZ);
  return 1;
}
