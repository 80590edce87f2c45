#pragma once
// The test harness: a fresh game per test on the headless backends (recording audio,
// no drawing), stepped frame by frame, driven by node paths the way a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Session.h"

namespace vornix::test {

class GameHarness {
 public:
  explicit GameHarness(LaunchOptions launch = {});

  Session& session() { return *_session; }
  World& world() { return _session->world(); }
  Game& game() { return _session->game(); }

  void Frames(int n, double dt = 1.0 / 60.0);
  // Frames of 1/60 s until at least `seconds` have passed.
  void Advance(double seconds);
  Node* Find(const std::string& path) { return world().Find(path); }
  // Press and release on the node's centre, one frame each; false when the path is unknown.
  bool Click(const std::string& path);
  bool Press(const std::string& path);
  bool Release(const std::string& path);
  RecordingAudio& audio();

  static std::filesystem::path ResourceDir();

 private:
  std::unique_ptr<Session> _session;
};

}  // namespace vornix::test
