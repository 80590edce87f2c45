// Runs the real program headless with a script and reads what it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::string output;
};

class HeadlessRun : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("vornix-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  RunResult Vornix(const std::string& args, const std::string& script) {
    auto scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    std::string command = std::string(VORNIX_BINARY) + " --headless --data-dir " + dir.string() +
                          " --script " + scriptFile.string() + " " + args + " 2>&1";
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(HeadlessRun, DumpHasTheSceneRootsAndItsSections) {
  auto out = dir / "out.json";
  auto run = Vornix("", "frames 10\ndump " + out.string() + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = ReadJson(out);
  ASSERT_TRUE(dump.is_object());
  for (const char* section : {"state", "tree", "sounds", "services"}) EXPECT_TRUE(dump.contains(section)) << section;
  std::vector<std::string> roots;
  for (auto& root : dump["tree"]["roots"]) roots.push_back(root["name"]);
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots[0], "GameView");
  EXPECT_EQ(roots[1], "CoverView");
}

TEST_F(HeadlessRun, BadScriptLinesAndOptionsFailWithAClearMessage) {
  struct Case {
    std::string args, script, message;
    int exitCode;
  };
  const Case cases[] = {
      {"", "frames 2\nfly away\n", ":2: unknown command 'fly'", 1},
      {"", "# comment\nframes -1\n", ":2: frames needs a frame count", 1},
      {"", "click GameView/Nowhere\n", ":1: no node at path 'GameView/Nowhere'", 1},
      {"", "wait soon\n", ":1: wait needs a non-negative number", 1},
      {"--device 10by20", "frames 1\n", "--device must look like", 2},
      {"--now yesterday", "frames 1\n", "--now must be a UTC time", 2},
  };
  for (const auto& c : cases) {
    auto run = Vornix(c.args, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
