#pragma once
// One run of the game: the world, the chosen service implementations and the scene.
// The program, the headless runner and the test harness all build their game here.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "app/Scene.h"
#include "platform/engine/World.h"
#include "platform/houseads/HouseAdSettings.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace vornix {

class Clock;
class ManualClock;
class Random;
class Culture;
class UrlOpener;
class NotificationService;
class PermissionQuery;
class GameServicesClient;
class AndroidBridge;
class LocalNotificationService;
class LocalGameServicesClient;
class AdsSdk;
class VideoAdNetwork;
class HouseAdHost;
class HttpClient;
class PictureCodec;
class BackgroundWork;
class CrossPromotion;
class SpinStatistics;
class SpinHistory;

struct SessionConfig {
  LaunchOptions launch;
  std::filesystem::path resourceDir;    // built Images/, Fonts/, Sounds/, settings.json
  std::shared_ptr<AudioBackend> audio;  // default: recording
  std::shared_ptr<Renderer> renderer;   // default: null
  std::shared_ptr<Random> random;       // default: seeded from --seed, else the device
  // The opener the game uses (the program puts the allow-list in front of the
  // system's); default: the allow-list in front of a recorder that opens nothing.
  std::shared_ptr<UrlOpener> urlOpener;
  // Outside services; by default the local ones, kept in the game's SQLite file.
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<PermissionQuery> permissions;
  std::shared_ptr<GameServicesClient> gameServices;
  std::shared_ptr<AndroidBridge> android;
  // Default: the house-ad network; a test hands in its scripted doubles.
  std::shared_ptr<AdsSdk> adsSdk;
  std::shared_ptr<VideoAdNetwork> videoAdNetwork;
  // Downloaded pictures; default: none, so no cross-promotion banner can show.
  std::shared_ptr<PictureCodec> pictureCodec;
  // The preferences file's journal, and what to do once a frame's changes are in
  // it (the browser copies its files to lasting storage then).
  StoreJournal storeJournal = StoreJournal::Wal;
  // When set, the saved game is read and never written, for this reason (the data
  // folder's lock could not be taken).
  std::string storeReadOnlyReason;
  // A run in simulated time (headless scripts): each frame's end waits for the work
  // started away from the main thread, so what a frame shows does not depend on the
  // machine's speed.
  bool finishBackgroundWorkEachFrame = false;
  std::function<void()> afterStoreCommit;
};

// The outside services the game talks to, each wrapped so that its calls reach
// the world's service log.
struct SessionServices;

class Session {
 public:
  explicit Session(SessionConfig config);
  ~Session();

  World& world() { return *_world; }
  Game& game() { return *_scene.game; }
  SecurityPlayerPrefs& prefs() { return *_prefs; }
  const SessionConfig& config() const { return _config; }
  const std::filesystem::path& dataDir() const { return _dataDir; }
  ManualClock* manualClock() { return _manualClock; }
  // The local services, or nullptr when the config gave a double instead.
  LocalNotificationService* localNotifications() { return _localNotifications.get(); }
  LocalGameServicesClient* localGameServices() { return _localGameServices.get(); }
  AdsSdk& adsSdk() { return *_config.adsSdk; }
  VideoAdNetwork& videoAdNetwork() { return *_config.videoAdNetwork; }
  // The house-ad network behind both, unless the config handed in others.
  HouseAdHost* houseAds() { return _houseAds.get(); }
  HttpClient& http() { return *_http; }
  BackgroundWork& backgroundWork() { return *_work; }

  // One frame; in headless runs the clock moves with it.
  void RunFrame(double seconds);
  // Presses or releases the pointer at a node's centre (queued for the next frame).
  bool QueuePointer(PointerKind kind, const std::string& path, std::string& error);
  // Writes every pending preference now (the host calls it before quitting).
  void Flush();

  nlohmann::json Dump() const;
  SpinStatistics& statistics() { return *_statistics; }
  SpinHistory& history() { return *_history; }

 private:
  nlohmann::json DumpSchedule() const;
  nlohmann::json DumpGameServices() const;

  SessionConfig _config;
  std::filesystem::path _dataDir;
  nlohmann::json _settings;
  std::unique_ptr<Clock> _clock;
  ManualClock* _manualClock = nullptr;
  std::shared_ptr<Random> _random;
  std::unique_ptr<Culture> _culture;
  std::unique_ptr<SqlitePreferencesStore> _store;
  std::unique_ptr<SecurityPlayerPrefs> _prefs;  // over _store, handed to the game
  std::shared_ptr<LocalNotificationService> _localNotifications;
  std::shared_ptr<LocalGameServicesClient> _localGameServices;
  std::unique_ptr<HttpClient> _http;
  std::unique_ptr<BackgroundWork> _work;            // joined before the codec in _config goes
  std::unique_ptr<CrossPromotion> _crossPromotion;  // outlives the world's tasks
  std::shared_ptr<SpinStatistics> _statistics;
  std::shared_ptr<SpinHistory> _history;
  std::unique_ptr<World> _world;
  std::unique_ptr<SessionServices> _services;
  std::unique_ptr<HouseAdHost> _houseAds;
  SceneHandles _scene;
  std::string _reportedStoreProblem;
  std::string _settingsSource;

  void ReportStoreProblem();
  void ReportSettingProblems(const std::vector<std::string>& problems) const;
};

// The answer to the notification permission: --notification-permission, else the
// setting notifications.permission, else granted.
PermissionMode NotificationPermissionFor(const LaunchOptions& launch, const nlohmann::json& settings,
                                         std::vector<std::string>& problems);
// --data-dir, else $XDG_DATA_HOME/vornix, else ~/.local/share/vornix (the home from
// HOME, else the password database); empty when there is no home either.
std::filesystem::path DefaultDataDir(const std::string& dataDirOption);
// The house-ad network's settings; --ads none turns every ad and the consent form off.
// Problems are logged naming `source`, the file the settings come from.
HouseAdSettings HouseAdSettingsFor(const nlohmann::json& settings, const std::string& adsOption,
                                   const std::string& source);
}  // namespace vornix
