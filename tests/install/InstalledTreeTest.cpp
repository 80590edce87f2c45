// `cmake --install` into a temporary prefix, then the installed program run headless
// from another folder: its files are where desktops look, and it finds its resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using vornix::test::PngSize;
using vornix::test::RunResult;
using vornix::test::Shell;

// One `cmake --install` serves every test in a process: its result stays in a static pointer, and
// SetUp stops a test whose install failed. The tests then inspect the tree under Prefix(), or
// start a program through Run. Screenshot builds on Run, fixing the program's inputs so that
// pictures from two binaries can be compared. Files of a single test go into the inherited `dir`,
// while the shared prefix lasts until the suite is torn down.
const std::string kAppId = VORNIX_APP_ID;

// Single quotes keep spaces and shell characters literal; the path itself must hold no single
// quote.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Binary mode and raw buffer iterators keep every byte, whitespace included. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class InstalledTree : public vornix::test::ProgramTest {
 protected:
  // One prefix per process: CTest runs each test case in a process of its own, in parallel.
  static fs::path Prefix() {
    // The process id is constant for the run, so each call names the same folder. The extra
    // "prefix" level gives setup and teardown a parent of their own to delete.
    return fs::temp_directory_path() / ("vornix-installed-tree-" + std::to_string(getpid())) / "prefix";
  }

  static void SetUpTestSuite() {
    // Leftovers from an earlier process with the same id could hide a file the install no longer
    // delivers.
    fs::remove_all(Prefix().parent_path());
    install = new RunResult(
        Shell(std::string(VORNIX_CMAKE) + " --install '" VORNIX_BUILD_DIR "' --prefix " + Quoted(Prefix())));
  }
  static void TearDownTestSuite() {
    fs::remove_all(Prefix().parent_path());
    delete install;
  }
  void SetUp() override {
    ProgramTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a broken install shows its
    // own output.
    ASSERT_EQ(install->exitCode, 0) << install->output;
  }

  // `program` run from the test's own folder, without VORNIX_RESOURCES unless `env` sets it.
  RunResult Run(const fs::path& program, const std::string& args, const std::string& env = "") {
    // `-u` drops a value inherited from the caller's environment before `env` may assign a new
    // one. `args` goes to the shell as it is, so callers quote their paths.
    return Shell("cd " + Quoted(dir) + " && env -u VORNIX_RESOURCES " + env + " " + Quoted(program) + " " +
                 args);
  }
  // A headless screenshot after a few frames, with a fixed seed and clock.
  RunResult Screenshot(const fs::path& program, const fs::path& png, const std::string& env = "") {
    // Names come from the picture's stem: installed.png gets data-installed and installed.txt, so
    // two screenshots in one test share no saved state.
    auto data = dir / ("data-" + png.stem().string());
    auto script = dir / (png.stem().string() + ".txt");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(script) << "frames 30\nscreenshot " << png.string() << "\n";
    return Run(program,
               "--headless --seed 7 --now 2026-12-31T10:00:00Z --data-dir " + Quoted(data) + " --script " +
                   Quoted(script),
               env);
  }

  static RunResult* install;
};

RunResult* InstalledTree::install = nullptr;

TEST_F(InstalledTree, FilesAreWhereDesktopsAndManLookForThem) {
  const std::string files[] = {
      "bin/vornix", "share/vornix/settings.json", "share/vornix/Images/bg.png",
      "share/vornix/Images/bg.meta.json", "share/vornix/Fonts/Rambla-Bold.ttf",
      "share/applications/" + kAppId + ".desktop", "share/metainfo/" + kAppId + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + kAppId + ".svg", "share/man/man6/vornix.6.gz",
      "share/doc/vornix/copyright",
      // Where systemd looks for user units of a prefix outside /usr.
      "share/systemd/user/vornix-notifications.service", "share/systemd/user/vornix-notifications.timer",
      "etc/xdg/autostart/" + kAppId + ".notifications.desktop"};
  for (const auto& file : files) EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
  EXPECT_EQ(access((Prefix() / "bin/vornix").c_str(), X_OK), 0);
  // The agent is started by its full installed path.
  const std::string agent = "=" + (Prefix() / "bin/vornix").string() + " --deliver-notifications\n";
  // The leading "=" ties the path to its key, and the trailing newline rejects further arguments.
  EXPECT_NE(ReadAll(Prefix() / "share/systemd/user/vornix-notifications.service").find("ExecStart" + agent),
            std::string::npos);
  EXPECT_NE(
      ReadAll(Prefix() / "etc/xdg/autostart" / (kAppId + ".notifications.desktop")).find("Exec" + agent),
      std::string::npos);
  EXPECT_EQ(ReadAll(Prefix() / "share/man/man6/vornix.6.gz").substr(0, 2), "\x1f\x8b") << "not gzip";

  // The icon's real pixel size must match its folder, such as 48 by 48 in 48x48.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    auto name = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(Prefix() / "share/icons/hicolor" / name / "apps" / (kAppId + ".png")),
              std::make_pair(size, size))
        << name;
  }
}

TEST_F(InstalledTree, DesktopEntryAndMetadataPassTheirValidators) {
  const std::string commands[] = {
      "desktop-file-validate " + Quoted(Prefix() / "share/applications" / (kAppId + ".desktop")),
      "desktop-file-validate " + Quoted(Prefix() / "etc/xdg/autostart" / (kAppId + ".notifications.desktop")),
      "appstreamcli validate --no-net " + Quoted(Prefix() / "share/metainfo" / (kAppId + ".metainfo.xml"))};
  for (const auto& command : commands) {
    auto run = Shell(command);
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
  }
}

TEST_F(InstalledTree, InstalledProgramDrawsWhatTheBuiltOneDraws) {
  auto version = Run(Prefix() / "bin/vornix", "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "vornix " VORNIX_VERSION "\n");

  auto installed = dir / "installed.png", built = dir / "built.png";
  auto run = Screenshot(Prefix() / "bin/vornix", installed);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  run = Screenshot(VORNIX_BINARY, built);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Two unreadable files would compare equal as empty strings; this check rules that out.
  EXPECT_EQ(PngSize(installed), std::make_pair(1080, 1920));
  // EXPECT_TRUE keeps the raw PNG bytes out of a failure message.
  EXPECT_TRUE(ReadAll(installed) == ReadAll(built)) << "the installed program draws another picture";
}

TEST_F(InstalledTree, WithoutUsableResourcesTheProgramStopsWithOneMessage) {
  // The program copied alone into a prefix of its own has nothing beside it.
  auto lonely = dir / "lonely" / "bin" / "vornix";
  fs::create_directories(lonely.parent_path());
  fs::copy_file(Prefix() / "bin/vornix", lonely);
  std::ofstream(dir / "a-file") << "x";
  struct Case {
    std::string env, message;
  };
  // With no variable set, lonely/bin/vornix leads to lonely/share/vornix, one level above the
  // program's folder.
  const Case cases[] = {
      {"", "found no game resources beside the program (looked in " + (dir / "lonely/share/vornix").string()},
      {"VORNIX_RESOURCES=" + Quoted(dir / "none"),
       "named by VORNIX_RESOURCES cannot be used: it does not exist"},
      {"VORNIX_RESOURCES=" + Quoted(dir / "a-file"),
       "named by VORNIX_RESOURCES cannot be used: it is not a folder"},
  };
  for (const auto& c : cases) {
    auto run = Run(lonely, "--headless", c.env);
    EXPECT_EQ(run.exitCode, 3) << c.env << "\n" << run.output;
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(run.output.rfind("vornix: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // The first newline must also be the last character. Empty output would pass here, as both
    // sides wrap to npos, but it fails the prefix check above.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "more than one line:\n" << run.output;
  }
  // Pointed at the installed resources, the same lonely program plays.
  auto png = dir / "pointed.png";
  auto run = Screenshot(lonely, png, "VORNIX_RESOURCES=" + Quoted(Prefix() / "share/vornix"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(png), std::make_pair(1080, 1920));
}

}  // namespace
