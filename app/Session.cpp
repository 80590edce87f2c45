#include "app/Session.h"

#include <cstdlib>
#include <fstream>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/clock/ManualClock.h"
#include "platform/clock/SystemClock.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Dump.h"
#include "platform/random/DeviceRandom.h"
#include "platform/random/SeededRandom.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/url/RecordingUrlOpener.h"
#include "services/Logger.h"

namespace vornix {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    LogError("settings file is not a JSON object: " + file.string());
    return nullptr;
  }
  return json;
}

// "2026-12-31T10:00:00Z" (already checked by the option parser).
TimePoint ParseIsoUtc(const std::string& text) {
  std::tm tm{};
  if (!strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) return std::chrono::system_clock::now();
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

}  // namespace

std::filesystem::path DefaultDataDir(const std::string& dataDirOption) {
  if (!dataDirOption.empty()) return dataDirOption;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "vornix";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "vornix";
  return std::filesystem::temp_directory_path() / "vornix";
}

nlohmann::json LoadSettings(const std::filesystem::path& resourceDir, const std::filesystem::path& dataDir,
                            const std::string& settingsOption) {
  nlohmann::json settings = ReadJson(resourceDir / "settings.json");
  if (!settings.is_object()) settings = nlohmann::json::object();
  for (const auto& file : {dataDir / "settings.json", std::filesystem::path(settingsOption)}) {
    if (file.empty()) continue;
    if (auto patch = ReadJson(file); patch.is_object()) settings.merge_patch(patch);
  }
  return settings;
}

Session::Session(SessionConfig config) : _config(std::move(config)) {
  const LaunchOptions& launch = _config.launch;
  _dataDir = DefaultDataDir(launch.dataDir);
  _settings = LoadSettings(_config.resourceDir, _dataDir, launch.settings);

  if (launch.headless) {
    auto clock = std::make_unique<ManualClock>(launch.now.empty() ? std::chrono::system_clock::now()
                                                                  : ParseIsoUtc(launch.now));
    _manualClock = clock.get();
    _clock = std::move(clock);
  } else {
    _clock = std::make_unique<SystemClock>();
  }
  _random = _config.random;
  if (!_random) {
    if (launch.seed)
      _random = std::make_shared<SeededRandom>(*launch.seed);
    else
      _random = std::make_shared<DeviceRandom>();
  }
  _culture = std::make_unique<Culture>(launch.locale.empty() ? Culture::SystemLocaleName() : launch.locale);
  _store = std::make_unique<SqlitePreferencesStore>(_dataDir / "preferences.sqlite");
  SecurityPlayerPrefs::Configure(_store.get(), ParseKeyMaterial(_settings, KeyMaterial{}), _culture.get());

  WorldOptions options;
  options.resources = std::make_shared<Resources>(_config.resourceDir);
  if (_config.audio) options.audio = _config.audio;
  if (_config.renderer) options.renderer = _config.renderer;
  if (launch.device) options.screen = *launch.device;
  if (launch.safeArea) options.screen.safeArea = *launch.safeArea;
  _world = std::make_unique<World>(std::move(options));
  // The sets of one frame are committed together, so a spin's result is saved whole.
  _world->OnEndOfFrame([store = _store.get()] { store->CommitFrame(); });

  GameServices services;
  services.clock = _clock.get();
  services.random = _random.get();
  services.culture = _culture.get();
  if (!_config.urlOpener) _config.urlOpener = std::make_shared<RecordingUrlOpener>();
  services.urlOpener = _config.urlOpener.get();
  services.settings = _settings;
  _scene = BuildScene(*_world, std::move(services));
}

Session::~Session() {
  _world.reset();  // the scene goes first: nothing may write after the store is gone
  Flush();
  SecurityPlayerPrefs::Configure(nullptr, KeyMaterial{}, nullptr);
}

void Session::RunFrame(double seconds) {
  if (_manualClock && seconds > 0)
    _manualClock->Advance(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
  _world->RunFrame(seconds);
}

void Session::Flush() {
  if (_store) _store->Save();
}

bool Session::QueuePointer(PointerKind kind, const std::string& path, std::string& error) {
  Node* node = _world->Find(path);
  if (!node) {
    error = "no node at path '" + path + "'";
    return false;
  }
  _world->input.Queue({kind, Input::ScreenPointOf(*_world, *node)});
  return true;
}

nlohmann::json Session::Dump() const {
  return {{"state", _scene.game->DumpState()},
          {"tree", DumpTree(*_world)},
          {"sounds", DumpSounds(*_world)},
          {"services", _world->services.ToJson()}};
}

}  // namespace vornix
