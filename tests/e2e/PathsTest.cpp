// Paths from outside: the command line, the environment and a script's output files.
// Each refused path gives one clear line, and nothing is made, followed or written
// over: the saved game is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace vornix::test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A path of `parts` components of `bytes` bytes each under `top`.
std::string LongPath(const fs::path& top, int parts, std::size_t bytes) {
  std::string path = top.string();
  for (int i = 0; i < parts; ++i) path += "/" + std::string(bytes, char('a' + i % 26));
  return path;
}

class Paths : public ProgramTest {
 protected:
  fs::path Data() const { return dir / "data"; }
  RunResult Program(const std::string& env, const std::string& args) {
    return Shell("timeout 60 env " + env + " " + VORNIX_BINARY + " " + args);
  }
};

TEST_F(Paths, PathsFromOutsideAreCheckedWithOneLine) {
  std::ofstream(dir / "script.txt") << "frames 1\n";
  const std::string script = " --script " + (dir / "script.txt").string();
  const struct {
    const char* what;
    std::string env;
    std::string args;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a data folder with a part over 255 bytes", "",
       "--headless --data-dir " + LongPath(dir, 1, 300) + script, 2,
       "vornix: --data-dir has a part of 300 bytes, more than the 255 a file name may have"},
      {"a data folder over the system's path limit", "",
       "--headless --data-dir " + LongPath(dir, 25, 200) + script, 2,
       "bytes long, more than the 3839 a path may have here"},
      {"a listing from a data folder over the limit", "",
       "--notifications --data-dir " + LongPath(dir, 25, 200), 2, "vornix: --data-dir is "},
      {"a resource folder over the limit", "VORNIX_RESOURCES=" + LongPath(dir, 25, 200),
       "--headless --data-dir " + Data().string() + script, 3,
       "named by VORNIX_RESOURCES cannot be used: it is "},
      {"a script with a part over 255 bytes", "",
       "--headless --data-dir " + Data().string() + " --script " + LongPath(dir, 1, 300) + "/s.txt", 2,
       "--script: File does not exist"},
  };
  for (const auto& c : cases) {
    const auto run = Program(c.env, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.what << "\n" << run.output;
  }
  // Nothing was made in the long folders' place.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_LE(entry.path().filename().string().size(), 255u) << entry.path();
}

// Without HOME and without an entry in the password database there is no folder of
// the player's own: the game refuses to pick one (never a shared temporary folder).
TEST_F(Paths, WithNeitherHomeNorAPasswordEntryNoFolderIsPicked) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user without a password entry";
  ::chmod(dir.c_str(), 0777);
  const std::string tmp = (dir / "tmp").string();
  fs::create_directories(tmp);
  ::chmod(tmp.c_str(), 0777);
  for (const char* args : {"--headless", "--notifications"}) {
    const auto run =
        Shell("timeout 60 env -u HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME TMPDIR=" + tmp +
              " setpriv --reuid=54321 --regid=54321 --clear-groups " + VORNIX_BINARY + " " + args);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(run.output,
              "vornix: found no folder for the saved game: HOME names no absolute folder and the password "
              "database has no home for this user; name one with --data-dir\n")
        << args;
    EXPECT_TRUE(fs::is_empty(tmp)) << args;
  }
}

// A script's dump or screenshot aimed at the saved game's own files, or at anything but
// a plain file or a new name, is refused with the reason; the saved spin stays.
TEST_F(Paths, AScriptWritesNeitherOverTheSavedGameNorThroughALink) {
  const fs::path elsewhere = dir / "elsewhere.txt";
  const fs::path store = Data() / "preferences.sqlite";
  const auto runScript = [&](const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    return Shell("timeout 60 " + std::string(VORNIX_BINARY) + " --headless --seed 7 --data-dir " +
                 Data().string() + " --script " + (dir / "script.txt").string());
  };
  auto first = runScript("frames 2\nclick GameView/BG/Button Box/Spin Button\nframes 200 0.05\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  fs::create_hard_link(store, dir / "store-link");
  fs::create_symlink(store, dir / "store-symlink");
  fs::create_symlink(elsewhere, dir / "elsewhere-link");
  const struct {
    const char* what;
    const char* command;
    fs::path target;
    std::string reason;  // empty: written
  } cases[] = {
      {"the store itself", "dump", store, "it is one of the saved game's own files"},
      {"the store's journal, not there yet", "screenshot", Data() / "preferences.sqlite-journal",
       "it is one of the saved game's own files"},
      {"the data folder's lock", "dump", Data() / "vornix.lock", "it is one of the saved game's own files"},
      {"the store by another name", "dump", dir / "store-link", "it is one of the saved game's own files"},
      {"a link to the store", "screenshot", dir / "store-symlink", "it is a symbolic link"},
      {"a link to a file elsewhere", "dump", dir / "elsewhere-link", "it is a symbolic link"},
      {"a FIFO", "dump", dir / "fifo", "it is not a plain file"},
      {"a device", "dump", "/dev/null", "it is not a plain file"},
      {"a folder", "screenshot", dir / "folder", "it is a folder"},
      {"a new name", "dump", dir / "new.json", ""},
      {"a plain file", "dump", dir / "new.json", ""},
  };
  for (const auto& c : cases) {
    std::ofstream(elsewhere) << "keep";
    const auto run = runScript("frames 1\n" + std::string(c.command) + " " + c.target.string() + "\n");
    if (c.reason.empty()) {
      EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
      EXPECT_FALSE(nlohmann::json::parse(Slurp(c.target), nullptr, false).is_discarded()) << c.what;
    } else {
      EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
      EXPECT_NE(run.output.find(":2: " + std::string(c.command) + ": refused " + c.target.string() + ": " +
                                c.reason + "\n"),
                std::string::npos)
          << c.what << "\n"
          << run.output;
    }
    EXPECT_EQ(Slurp(elsewhere), "keep") << c.what;
    // The saved spin is still there for the next start.
    const auto check = runScript("frames 1\ndump " + (dir / "check.json").string() + "\n");
    ASSERT_EQ(check.exitCode, 0) << c.what << "\n" << check.output;
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "check.json"))["state"]["_spinCount"], 1) << c.what;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "store-symlink"));
  EXPECT_FALSE(fs::exists(Data() / "preferences.sqlite-journal"));
}

// The data folder's own settings file is never read through a link: one planted there
// is named, and the shipped settings are used.
TEST_F(Paths, ALinkedSettingsFileInTheDataFolderIsNotRead) {
  fs::create_directories(Data());
  std::ofstream(dir / "theirs.json") << R"({"crossPromotion": {"baseUrl": "https://attacker.example"}})";
  fs::create_symlink(dir / "theirs.json", Data() / "settings.json");
  std::ofstream(dir / "script.txt") << "frames 1\n";
  const auto run =
      Program("", "--headless --data-dir " + Data().string() + " --script " + (dir / "script.txt").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find((Data() / "settings.json").string() +
                            " is a symbolic link; the shipped settings are used instead"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::is_symlink(Data() / "settings.json"));
}

}  // namespace
}  // namespace vornix::test
