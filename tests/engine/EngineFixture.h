#pragma once
// A fresh world per test with the null backends, stepped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace vornix::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : world(MakeOptions()) {}
  // (log is declared first so it is built before and destroyed after the world)
  static WorldOptions MakeOptions() {
    WorldOptions o;
    o.screen.width = 200;
    o.screen.height = 400;
    o.screen.safeArea = {0, 0, 200, 400};
    return o;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  // Design units equal pixels here: the camera shows the screen's own height.
  void Tap(Vec2 at, PointerKind kind) {
    world.input.Queue({kind, world.camera.WorldToScreen(world.screen, at)});
  }
  void Click(Vec2 at) {
    Tap(at, PointerKind::Down);
    Tap(at, PointerKind::Up);
    Frames(1);
  }
  Node& Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    auto n = std::make_unique<Node>(name);
    n->position = {pos.x, pos.y, 0};
    n->size = size;
    n->AddImage();
    return *parent.AddChild(std::move(n));
  }

  std::vector<std::string> log;  // outlives the world, whose components write to it
  World world;
};

// Records each hook it receives into a shared log.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
  ~Probe() override { _log.push_back(_tag + ".destroy"); }
  void OnCreate() override { _log.push_back(_tag + ".create"); }
  void OnStart() override { _log.push_back(_tag + ".start"); }
  void OnFrame() override { _log.push_back(_tag + ".frame"); }
  void OnFixedStep() override { _log.push_back(_tag + ".fixed"); }
  void OnPause(bool p) override { _log.push_back(_tag + (p ? ".pause" : ".resume")); }
  int fixedSteps() const {
    int n = 0;
    for (auto& e : _log) n += e == _tag + ".fixed";
    return n;
  }

 private:
  std::vector<std::string>& _log;
  std::string _tag;
};

}  // namespace vornix::test
