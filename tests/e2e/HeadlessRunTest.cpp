// Runs the real program headless with a script and reads what it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public vornix::test::ProgramTest {
 protected:
  vornix::test::RunResult RunHeadless(const std::string& args, const std::string& script) {
    return Vornix("--headless " + args, script);
  }
  nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(HeadlessRun, DumpHasTheSceneRootsAndItsSections) {
  auto out = dir / "out.json";
  auto run = RunHeadless("", "frames 10\ndump " + out.string() + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = ReadJson(out);
  ASSERT_TRUE(dump.is_object());
  for (const char* section : {"state", "tree", "sounds", "services"})
    EXPECT_TRUE(dump.contains(section)) << section;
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
      {"--notification-permission maybe", "frames 1\n", "maybe not in {granted,denied,ask}", 2},
      {"--platform windows", "frames 1\n", "windows not in {android,ios}", 2},
      {"--ads many", "frames 1\n", "--ads: many not in {none,house}", 2},
  };
  for (const auto& c : cases) {
    auto run = RunHeadless(c.args, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
