// Runs the real program headless with a script and reads what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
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
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of
    // throwing, and is_object() is false for it.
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
  // If the tree is missing, indexing creates a null, which loops zero times, and the size check
  // below reports the failure.
  for (auto& root : dump["tree"]["roots"]) roots.push_back(root["name"]);
  // The layers bottom to top: the play screen, a big win's celebration, the panels,
  // the keys overlay, the coins of a paid bonus.
  ASSERT_GE(roots.size(), 5u);
  // Only the first five are compared, because more roots may follow, such as the BannerView of a
  // loaded ad. The size check above keeps begin() + 5 within the vector.
  EXPECT_EQ(std::vector<std::string>(roots.begin(), roots.begin() + 5),
            (std::vector<std::string>{"GameView", "BigWinView", "CoverView", "KeysView", "CoinsView"}));
}

TEST_F(HeadlessRun, KeysActAsTheWindowSendsThem) {
  // B moves the bet on from the start's 3 through its button, I opens the game info and
  // S the statistics; M bets the most and spins.
  auto out = dir / "out.json";
  auto run = RunHeadless("--ads none", "frames 2\nkey B\nkey I\nkey S\ndump " + out.string() + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = ReadJson(out);
  // 3 is the highest bet, as the M run below shows, so one step on from it wraps around to 1.
  EXPECT_EQ(dump["state"]["_bet"], 1);
  std::vector<std::string> boxes;
  for (auto& root : dump["tree"]["roots"])
    if (root["name"] == "CoverView")
      for (auto& child : root["children"]) boxes.push_back(child["name"]);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "InfoScreen"), boxes.end());
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "StatisticsScreen"), boxes.end());

  // Only two frames pass after the key, so the dump is taken while the reels still turn.
  run = RunHeadless("--ads none", "frames 2\nkey M\nframes 2\ndump " + out.string() + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  dump = ReadJson(out);
  EXPECT_EQ(dump["state"]["_bet"], 3);
  EXPECT_EQ(dump["state"]["isSpinning"], true);
}

// The frame of the first call of that name in a service's list, or -1.
long FrameOf(const nlohmann::json& calls, const std::string& name) {
  // The list is const, so indexing cannot add a missing key: every entry must have "call", and the
  // one that matches must have "frame".
  for (auto& call : calls)
    if (call["call"] == name) return call["frame"].get<long>();
  // No expected frame is negative, so a call that never happened fails the comparison and shows up
  // as -1.
  return -1;
}

TEST_F(HeadlessRun, TheDumpListsEveryAdCallAndEventWithItsFrame) {
  struct Case {
    const char* args;
    const char* bannerEvent;
    bool hasBanner;
  };
  // The same timeline is checked with the default ads and with none: the calls are made either
  // way, and only the banner's outcome differs.
  for (const Case& c : {Case{"", "Banner.Loaded", true}, Case{"--ads none", "Banner.LoadFailed", false}}) {
    auto out = dir / "ads.json";
    // The banner's answer is due at frame 61, so 70 frames leave a few to spare before the dump.
    auto run = RunHeadless(c.args, "frames 70\ndump " + out.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto dump = ReadJson(out);
    const auto& ads = dump["services"]["ads"];
    EXPECT_EQ(FrameOf(ads, "Initialize"), 0) << c.args;
    EXPECT_EQ(FrameOf(ads, "CreateBannerView"), 1) << c.args;
    // The view is created at frame 1 and the answer takes 60 frames, so it arrives at 61, whether
    // the banner loaded or failed.
    EXPECT_EQ(FrameOf(ads, c.bannerEvent), 61) << c.args;  // one second of game time later
    EXPECT_EQ(FrameOf(dump["services"]["videoAds"], "Initialize"), 0) << c.args;
    EXPECT_EQ(FrameOf(dump["services"]["videoAds"], "Load"), 1) << c.args;
    // A failed load must leave no BannerView among the roots, so its absence is checked as well as
    // its presence.
    bool banner = false;
    for (auto& root : dump["tree"]["roots"]) banner = banner || root["name"] == "BannerView";
    EXPECT_EQ(banner, c.hasBanner) << c.args;
  }
}

TEST_F(HeadlessRun, BadScriptLinesAndOptionsFailWithAClearMessage) {
  struct Case {
    std::string args, script, message;
    int exitCode;
  };
  // Script errors end with 1 and bad options with 2. Line numbers start at 1 and count comment
  // lines, so "frames -1" after a comment is reported at :2. The option rows carry a valid script,
  // so only the option can cause the failure.
  const Case cases[] = {
      {"", "frames 2\nfly away\n", ":2: unknown command 'fly'", 1},
      {"", "# comment\nframes -1\n", ":2: frames needs a frame count", 1},
      {"", "click GameView/Nowhere\n", ":1: no node at path 'GameView/Nowhere'", 1},
      {"", "wait soon\n", ":1: wait needs a non-negative number", 1},
      {"", "key Tab\n",
       ":1: key needs one of Space, Enter, Return, B, M, I, S, H, F1, Question, Escape, F11, Alt+Return, not "
       "'Tab'",
       1},
      {"", "button Z\n", ":1: button needs one of A, B, X, Y, Back, Start, not 'Z'", 1},
      {"--device 10by20", "frames 1\n", "--device must look like", 2},
      {"--now yesterday", "frames 1\n", "--now must be a UTC time", 2},
      {"--notification-permission maybe", "frames 1\n", "maybe not in {granted,denied,ask}", 2},
      {"--platform windows", "frames 1\n", "windows not in {android,ios}", 2},
      {"--ads many", "frames 1\n", "--ads: many not in {none,house}", 2},
  };
  for (const auto& c : cases) {
    auto run = RunHeadless(c.args, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    // The expected text is a fragment, so whatever is printed before the line number does not
    // matter.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
