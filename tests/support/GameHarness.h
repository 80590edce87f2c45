#pragma once
// The test harness: a fresh game per test on the headless backends (recording audio,
// no drawing), stepped frame by frame, driven by node paths the way a player would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"

namespace vornix::test {

// A new empty folder under the system's temporary folder.
std::filesystem::path TempDataDir();

// The draws the start hook makes before any spin: a time of day (hours, then
// minutes) for each of the sixteen dated notifications. A scripted random starts
// with these.
std::vector<int> StartUpDraws();

class GameHarness {
 public:
  // A fresh data folder per harness unless the options name one; the clock starts at
  // a fixed time and the random generator is seeded, so every run is the same.
  // `configure` may put doubles of the outside services into the session's config.
  explicit GameHarness(LaunchOptions launch = {}, std::shared_ptr<Random> random = nullptr,
                       const std::function<void(SessionConfig&)>& configure = {});
  ~GameHarness();
  static constexpr const char* kStartTime = "2026-12-23T08:00:00Z";

  Session& session() { return *_session; }
  World& world() { return _session->world(); }
  Game& game() { return _session->game(); }
  SecurityPlayerPrefs& prefs() { return _session->prefs(); }

  void Frames(int n, double dt = 1.0 / 60.0);
  // Frames of 1/60 s until at least `seconds` have passed.
  void Advance(double seconds);
  Node* Find(const std::string& path) { return world().Find(path); }
  // Press and release on the node's centre, one frame each; false when the path is unknown.
  bool Click(const std::string& path);
  bool Press(const std::string& path);
  bool Release(const std::string& path);
  RecordingAudio& audio();
  // Presses the spin button and runs frames until the spin is settled (at most 30 s).
  bool SpinAndSettle();

  static std::filesystem::path ResourceDir();

 private:
  bool Pointer(PointerKind kind, const std::string& path);  // one frame delivers it

  std::filesystem::path _ownDataDir;  // removed with the harness
  std::unique_ptr<Session> _session;
};

}  // namespace vornix::test
