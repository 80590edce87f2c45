#pragma once
// One run of the game: the world, the chosen service implementations and the scene.
// The program, the headless runner and the test harness all build their game here.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "app/Scene.h"
#include "platform/engine/World.h"

namespace vornix {

class Clock;
class ManualClock;
class Random;
class Culture;
class SqlitePreferencesStore;
class UrlOpener;

struct SessionConfig {
  LaunchOptions launch;
  std::filesystem::path resourceDir;     // built Images/, Fonts/, Sounds/, settings.json
  std::shared_ptr<AudioBackend> audio;   // default: recording
  std::shared_ptr<Renderer> renderer;    // default: null
  std::shared_ptr<Random> random;        // default: seeded from --seed, else the device
  std::shared_ptr<UrlOpener> urlOpener;  // default: records every address, opens none
};

class Session {
 public:
  explicit Session(SessionConfig config);
  ~Session();

  World& world() { return *_world; }
  Game& game() { return *_scene.game; }
  const SessionConfig& config() const { return _config; }
  const std::filesystem::path& dataDir() const { return _dataDir; }
  ManualClock* manualClock() { return _manualClock; }

  // One frame; in headless runs the clock moves with it.
  void RunFrame(double seconds);
  // Presses or releases the pointer at a node's centre (queued for the next frame).
  bool QueuePointer(PointerKind kind, const std::string& path, std::string& error);
  // Writes every pending preference now (the host calls it before quitting).
  void Flush();

  nlohmann::json Dump() const;

 private:
  SessionConfig _config;
  std::filesystem::path _dataDir;
  nlohmann::json _settings;
  std::unique_ptr<Clock> _clock;
  ManualClock* _manualClock = nullptr;
  std::shared_ptr<Random> _random;
  std::unique_ptr<Culture> _culture;
  std::unique_ptr<SqlitePreferencesStore> _store;
  std::unique_ptr<World> _world;
  SceneHandles _scene;
};

// --data-dir, else $XDG_DATA_HOME/vornix, else ~/.local/share/vornix.
std::filesystem::path DefaultDataDir(const std::string& dataDirOption);
// assets' settings.json, then a user override in the data folder, then --settings.
nlohmann::json LoadSettings(const std::filesystem::path& resourceDir, const std::filesystem::path& dataDir,
                            const std::string& settingsOption);

}  // namespace vornix
