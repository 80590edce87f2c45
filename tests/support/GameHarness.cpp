/*
 * Builds a session whose outside inputs are fixed, then steps it frame by frame. The constructor
 * fills in what the launch options leave open and lets the caller's hook change the finished
 * config. Pointer input is queued by node path and delivered by the one frame run after it, so a
 * click takes two frames. Time moves only when a test runs frames.
 */
#include "tests/support/GameHarness.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {

std::filesystem::path GameHarness::ResourceDir() {
  // CTest sets the variable; a test program started by hand uses the build's own.
  const char* dir = std::getenv("VORNIX_RESOURCES");
  // A variable that is set but empty counts as unset.
  return dir && *dir ? dir : VORNIX_DEFAULT_RESOURCES;
}

GameHarness::GameHarness(LaunchOptions launch, std::shared_ptr<Random> random,
                         const std::function<void(SessionConfig&)>& configure) {
  launch.headless = true;
  if (!launch.device) launch.device = Screen{};
  if (launch.now.empty()) launch.now = kStartTime;
  if (!launch.seed) launch.seed = 1;
  if (launch.dataDir.empty()) {
    _ownDataDir = TempDataDir();
    launch.dataDir = _ownDataDir.string();
  }
  SessionConfig config;
  config.launch = launch;
  config.resourceDir = ResourceDir();
  config.audio = std::make_shared<RecordingAudio>();
  config.random = std::move(random);
  // Runs last, so it can replace anything set above, the recording audio included.
  if (configure) configure(config);
  _session = std::make_unique<Session>(std::move(config));
}

GameHarness::~GameHarness() {
  // The session goes first, so the folder isn't removed beneath a running game. A folder named by
  // the caller is left alone.
  _session.reset();
  if (!_ownDataDir.empty()) std::filesystem::remove_all(_ownDataDir);
}

std::vector<int> StartUpDraws() {
  std::vector<int> draws;
  for (int i = 0; i < 16; ++i) draws.insert(draws.end(), {12, 0});
  return draws;
}

std::filesystem::path TempDataDir() {
  return MakeTempFolder("vornix-test");
}

void GameHarness::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) _session->RunFrame(dt);
}

void GameHarness::Advance(double seconds) {
  // Rounds up: 0.51 s is 30.6 frames, so 31 run. The small subtraction keeps a rounding error just
  // above a whole number from adding a frame.
  Frames(int(std::ceil(seconds * 60 - 1e-9)));
}

bool GameHarness::Pointer(PointerKind kind, const std::string& path) {
  std::string error;
  if (!_session->QueuePointer(kind, path, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  Frames(1);
  return true;
}

bool GameHarness::Press(const std::string& path) {
  return Pointer(PointerKind::Down, path);
}
bool GameHarness::Release(const std::string& path) {
  return Pointer(PointerKind::Up, path);
}
bool GameHarness::Click(const std::string& path) {
  return Press(path) && Release(path);
}

bool GameHarness::SpinAndSettle() {
  if (!Click("GameView/BG/Button Box/Spin Button")) return false;
  // At most 1800 frames, which is 30 s of game time.
  for (int i = 0; i < 30 * 60 && game().isSpinning; ++i) Frames(1);
  return !game().isSpinning;
}

RecordingAudio& GameHarness::audio() {
  // Valid only while the configure hook leaves a RecordingAudio in place.
  return static_cast<RecordingAudio&>(world().audio());
}

}  // namespace vornix::test
