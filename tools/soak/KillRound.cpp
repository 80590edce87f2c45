/*
 * Starts the game as a child process, kills it at a chosen moment and compares what it saved with
 * what it had shown. SpinScript makes the game write a numbered dump after each spin; those files
 * serve both as the signal for RunAndKillAfterSpin and as the record ReadSavedSpins counts from.
 * Both run functions return only after the child has ended, so the saved state can be read right
 * after them.
 */
#include "tools/soak/KillRound.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace vornix::soak {

namespace fs = std::filesystem;

std::string SpinScript(int spins, const fs::path& dumpDir) {
  std::string script = "frames 2\n";
  // Numbering starts at 1 and the file name must match the one RunAndKillAfterSpin waits for.
  for (int i = 1; i <= spins; ++i)
    script += "click GameView/BG/Button Box/Spin Button\nframes 160 0.05\ndump " +
              (dumpDir / ("shown-" + std::to_string(i) + ".json")).string() + "\n";
  return script;
}

namespace {

pid_t StartHeadless(const std::string& binary, const fs::path& dataDir, const fs::path& script) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + binary);
  // The child leaves only through execl or _exit, so it does not run the parent's exit handlers or
  // flush its copied output buffers a second time.
  if (pid == 0) {
    // The game's own messages would drown the report.
    if (freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "5", "--data-dir", dataDir.c_str(),
          "--script", script.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails, since a successful call does not return.
    _exit(127);
  }
  return pid;
}

// Waits for the program to end; kills it with SIGKILL once `killNow` says so.
template <typename KillNow>
void WaitOrKill(pid_t pid, KillNow killNow) {
  int status = 0;
  // With WNOHANG a result of 0 means the child is still running. The sleep of 1 ms below sets how
  // finely the kill moment can be hit.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (killNow()) {
      kill(pid, SIGKILL);
      // Waits for the killed child to be gone, so that it leaves no zombie and no longer holds the
      // saved files open.
      waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

std::chrono::milliseconds RunAndKill(const std::string& binary, const fs::path& dataDir,
                                     const fs::path& script, std::chrono::milliseconds delay) {
  // Taken before the fork, so the delay includes the program's start-up.
  const auto start = std::chrono::steady_clock::now();
  WaitOrKill(StartHeadless(binary, dataDir, script),
             [&] { return std::chrono::steady_clock::now() - start >= delay; });
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

void RunAndKillAfterSpin(const std::string& binary, const fs::path& dataDir, const fs::path& script,
                         const fs::path& dumpDir, int afterSpin, std::chrono::milliseconds delay) {
  const fs::path dump = dumpDir / ("shown-" + std::to_string(afterSpin) + ".json");
  // Stays empty until the dump appears, and the delay counts from then; for spin 0 it is set at
  // once.
  std::optional<std::chrono::steady_clock::time_point> from;
  if (afterSpin <= 0) from = std::chrono::steady_clock::now();
  WaitOrKill(StartHeadless(binary, dataDir, script), [&] {
    std::error_code ec;
    if (!from && fs::exists(dump, ec)) from = std::chrono::steady_clock::now();
    return from && std::chrono::steady_clock::now() - *from >= delay;
  });
}

SavedSpins ReadSavedSpins(const fs::path& dataDir, const fs::path& dumpDir, const KeyMaterial& keys) {
  SavedSpins saved;
  {
    // The preferences get pointers to the store and the culture, so these are declared first and
    // outlive them. The block ends all three before the dumps are read.
    SqlitePreferencesStore store(dataDir / "preferences.sqlite");
    Culture culture("en_US");
    const SecurityPlayerPrefs prefs(&store, keys, &culture);
    saved.credit = prefs.Get(saved::Credit);
    saved.wins = prefs.Get(saved::WinAll);
    saved.spins = prefs.Get(saved::SpinCount);
  }
  std::error_code ec;
  // Directory order is unspecified, so the highest count is kept rather than the last. A missing
  // directory sets the error code and gives no entries, leaving the count at 0.
  for (const auto& entry : fs::directory_iterator(dumpDir, ec)) {
    std::ifstream in(entry.path());
    // A dump cut short by the kill does not parse and does not count.
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_object() && dump["state"]["_spinCount"].is_number_integer())
      saved.shownSpins = std::max(saved.shownSpins, dump["state"]["_spinCount"].get<int>());
  }
  // Old dumps would make a later round seem to have shown spins it did not.
  for (const auto& entry : fs::directory_iterator(dumpDir, ec)) fs::remove(entry.path(), ec);
  return saved;
}

KeyMaterial ShippedKeys(const fs::path& resourceDir) {
  std::ifstream in(resourceDir / "settings.json");
  // Parsing is told not to throw, so a broken file arrives as a discarded value rather than as an
  // exception.
  auto keys = TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false));
  if (!keys) throw std::runtime_error("no key material in " + (resourceDir / "settings.json").string());
  return *keys;
}

}  // namespace vornix::soak
