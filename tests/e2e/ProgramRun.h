#pragma once
// Running the real vornix program from a test: a shell command with its output, and a
// fixture with a fresh folder of its own per test for data, scripts and what the
// program writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/TempFolder.h"

namespace vornix::test {

struct RunResult {
  int exitCode;
  std::string output;  // standard output and error together
};

inline RunResult Shell(const std::string& command) {
  RunResult run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Width and height from a PNG's header chunk; {0, 0} when it is not a PNG.
inline std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) ||
      std::string(reinterpret_cast<char*>(h + 1), 3) != "PNG" ||
      std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
    return {0, 0};
  auto be32 = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be32(16), be32(20)};
}

class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override { dir = MakeTempFolder("vornix-e2e"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The program on a script, with the test's folder as its data folder; `env` goes
  // before the command (variables to set or unset).
  RunResult Vornix(const std::string& args, const std::string& script, const std::string& env = "") {
    auto scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    return Shell(env + " " + VORNIX_BINARY + " --data-dir " + dir.string() + " --script " +
                 scriptFile.string() + " " + args);
  }
};

}  // namespace vornix::test
