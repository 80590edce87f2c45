#pragma once
// One run of the game: the world, the chosen service implementations and the scene.
// The program, the headless runner and the test harness all build their game here.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "game/Scene.h"
#include "platform/engine/World.h"

namespace vornix {

struct SessionConfig {
  LaunchOptions launch;
  std::filesystem::path resourceDir;  // built Images/, Fonts/, Sounds/, settings.json
  std::shared_ptr<AudioBackend> audio;    // default: recording
  std::shared_ptr<Renderer> renderer;     // default: null
};

class Session {
 public:
  explicit Session(SessionConfig config);
  ~Session();

  World& world() { return *_world; }
  Game& game() { return *_scene.game; }
  const SessionConfig& config() const { return _config; }

  void RunFrame(double seconds);
  // Presses and releases the pointer at a node's centre (queued for the next frame).
  bool QueuePointer(PointerKind kind, const std::string& path, std::string& error);

  nlohmann::json Dump() const;

 private:
  SessionConfig _config;
  std::unique_ptr<World> _world;
  SceneHandles _scene;
};

// Where the resources of an installed or freshly built program are.
std::filesystem::path DefaultResourceDir(const char* argv0);

}  // namespace vornix
