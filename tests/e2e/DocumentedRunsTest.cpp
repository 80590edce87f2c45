// What the README promises about running the program, run as a reader would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/KeyTable.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using vornix::test::Shell;

// A file that cannot be opened gives an empty string, not an error, so a wrong path shows up as a
// failed search in the caller.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's fenced shell block that holds `needle`.
std::string ReadmeBlock(const std::string& needle) {
  const std::string readme = ReadText(fs::path(VORNIX_SOURCE_DIR) / "README.md");
  // The class [\s\S] stands in for a dot, which does not match newlines here, and the lazy *? ends
  // the block at the next fence. The opening fence must be followed directly by its newline, so
  // one with a language tag does not open a match.
  static const std::regex block("```\\n([\\s\\S]*?)```");
  // The iterator points into `readme`, so the text has to stay in a named variable for the whole
  // loop. If no block matches, the caller gets an empty string.
  for (std::sregex_iterator it(readme.begin(), readme.end(), block), end; it != end; ++it)
    if ((*it)[1].str().find(needle) != std::string::npos) return (*it)[1].str();
  return {};
}

class DocumentedRuns : public vornix::test::ProgramTest {
 protected:
  // The program as `vornix` on the PATH, its data under the test's own folder.
  std::string Env() const {
    const std::string bin = fs::path(VORNIX_BINARY).parent_path().string();
    // The variables are exported, not put before one command, so they also reach programs started
    // by a script or by timeout. The cd makes relative names such as win.png land in the test's
    // folder.
    return "cd " + dir.string() + " && export PATH=" + bin + ":$PATH XDG_DATA_HOME=" + dir.string() +
           "/xdg SDL_AUDIODRIVER=dummy && ";
  }
};

TEST_F(DocumentedRuns, TheScreenshotExampleWorksWordForWord) {
  const std::string example = ReadmeBlock("--seed 6");
  // This also stops the test when no block was found, since an empty example would run and exit
  // with 0.
  ASSERT_NE(example.find("screenshot win.png"), std::string::npos) << example;
  // The unnamed stream is destroyed at the end of the statement, so the script is flushed and
  // closed before the shell reads it.
  std::ofstream(dir / "example.sh") << example;
  // With -e, bash stops at the first command that fails, so a failure in the middle of the example
  // is not hidden by a later success.
  auto run = Shell(Env() + "timeout 120 bash -e example.sh");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(vornix::test::PngSize(dir / "win.png"), std::make_pair(1440, 3200)) << run.output;
}

struct ExitCase {
  const char* what;
  std::string command;  // after "vornix "
  int exitCode;
};

TEST_F(DocumentedRuns, EachDocumentedExitStatus) {
  const std::string d = dir.string() + "/";
  fs::create_directories(d + "data");
  std::ofstream(d + "ok.txt") << "frames 2\n";
  std::ofstream(d + "bad-line.txt") << "frames 2\nfly away\n";
  {
    // The inner scope closes the file before any run reads it. Its 5 MiB are one long comment
    // line, so only the size can be the reason to refuse it.
    std::ofstream big(d + "big.txt");
    big << std::string(5 * 1024 * 1024, '#') << "\n";
  }
  std::ofstream(d + "plain-file") << "x";
  const std::string data = " --data-dir " + d + "data";
  // Reading /dev/zero to its end would never finish, so that row also shows that the program
  // refuses it without trying.
  const ExitCase cases[] = {
      {"a normal run", "--headless" + data + " --script " + d + "ok.txt", 0},
      {"--help", "--help", 0},
      {"--version", "--version", 0},
      {"a script that is not a regular file", "--headless" + data + " --script /dev/zero", 1},
      {"a script larger than 4 MB", "--headless" + data + " --script " + d + "big.txt", 1},
      {"a script line that fails", "--headless" + data + " --script " + d + "bad-line.txt", 1},
      {"a bad option", "--fly", 2},
      {"a --script file that does not exist", "--headless" + data + " --script " + d + "missing.txt", 2},
      {"a --data-dir that is not a folder", "--headless --data-dir " + d + "plain-file", 2},
      {"--notifications with a --data-dir that does not exist", "--notifications --data-dir " + d + "none",
       2},
  };
  for (const auto& c : cases) {
    // A run that hangs is ended by timeout with status 124, which matches no row of the table.
    auto run = Shell(Env() + "timeout 60 vornix " + c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    if (c.exitCode != 0) {
      // Searching backwards from position 0 can only match at the very start, so this checks that
      // the output begins with the program's name.
      EXPECT_EQ(run.output.rfind("vornix: ", 0), 0u) << c.what << "\n" << run.output;
    }
  }
  EXPECT_FALSE(fs::exists(d + "none")) << "listing the schedule made the folder it was asked about";

  // Another copy holds the data folder's lock for as long as flock(1) runs it.
  auto held = Shell(Env() + "flock " + d + "data/vornix.lock timeout 60 vornix --headless" + data +
                    " --script " + d + "ok.txt");
  // flock(1) passes on the status of the command it runs, so the 1 comes from the program.
  EXPECT_EQ(held.exitCode, 1) << held.output;
  EXPECT_NE(held.output.find("vornix: another copy of the game is using the data folder"), std::string::npos)
      << held.output;

  auto noResources = Shell(Env() + "VORNIX_RESOURCES=" + d + "none timeout 60 vornix --headless" + data);
  EXPECT_EQ(noResources.exitCode, 3) << noResources.output;
}

// The README, the manual page and --help carry the one key table the keys overlay shows.
TEST_F(DocumentedRuns, TheKeyTableIsTheSameEverywhere) {
  const std::string readme = ReadText(fs::path(VORNIX_SOURCE_DIR) / "README.md");
  const std::string manual = ReadText(fs::path(VORNIX_SOURCE_DIR) / "dist" / "vornix.h2m");
  const auto help = Shell(std::string(VORNIX_BINARY) + " --help");
  ASSERT_EQ(help.exitCode, 0);
  std::vector<vornix::KeyRow> rows(vornix::kKeyboardRows.begin(), vornix::kKeyboardRows.end());
  rows.insert(rows.end(), vornix::kControllerRows.begin(), vornix::kControllerRows.end());
  for (const auto& row : rows) {
    const std::string keys(row.keys), action(row.action);
    EXPECT_NE(readme.find("| " + keys + " | " + action + " |"), std::string::npos) << keys;
    EXPECT_NE(manual.find(".B " + keys + "\n" + action + "\n"), std::string::npos) << keys;
    // Question mark, plus and dot are escaped in the keys, so Alt+Return becomes Alt\+Return and
    // matches literally. The action goes in unescaped and is read as a pattern. The " +" accepts
    // column padding of any width, and the newlines on both sides require a whole line.
    EXPECT_TRUE(std::regex_search(
        help.output, std::regex("\n  " + std::regex_replace(keys, std::regex(R"([?+.])"), R"(\$&)") + " +" +
                                action + "\n")))
        << keys;
  }
  for (const char* section : {"[KEYS]", "[FILES]", "[ENVIRONMENT]", "[EXIT STATUS]"})
    EXPECT_NE(manual.find(section), std::string::npos) << section;
}

}  // namespace
