#pragma once
// A world on the headless backends with the house-ad network's two faces, stepped
// by hand, and the calls each face made as the service log holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/houseads/HouseAdHost.h"
#include "platform/houseads/HouseAdsSdk.h"
#include "platform/houseads/HouseVideoAdNetwork.h"

namespace vornix::test {

inline constexpr const char* kUnitId = "ca-app-pub-1234567890123456/1234567890";

class HouseAdsTest : public ::testing::Test {
 public:
  static WorldOptions Options(Screen screen) {
    WorldOptions options;
    options.screen = screen;
    return options;
  }

 protected:
  explicit HouseAdsTest(HouseAdSettings settings = {}, Screen screen = {})
      : world(Options(screen)), host(world, settings, nullptr), sdk(host), network(host) {
    // What the game's ad components do when they are attached.
    sdk.RecordTo(&world.services);
    network.RecordTo(&world.services);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60.0);
  }
  void Advance(double seconds) { Frames(int(std::ceil(seconds * 60 - 1e-9))); }
  // Press and release on a node's centre, delivered in one frame.
  bool Click(const std::string& path) {
    Node* node = world.Find(path);
    if (!node) return false;
    const Vec2 at = Input::ScreenPointOf(world, *node);
    world.input.Queue({PointerKind::Down, at});
    world.input.Queue({PointerKind::Up, at});
    Frames(1);
    return true;
  }
  // The names of the calls logged for a service, in order.
  std::vector<std::string> Calls(const std::string& service) const {
    std::vector<std::string> names;
    for (auto& call : world.services.Calls(service)) names.push_back(call.call);
    return names;
  }
  bool Active(const std::string& path) {
    Node* node = world.Find(path);
    return node && node->ActiveInHierarchy();
  }

  World world;
  HouseAdHost host;
  HouseAdsSdk sdk;
  HouseVideoAdNetwork network;
};

}  // namespace vornix::test
