/*
 * Assembles one run of the game and keeps its parts alive: settings, clock, store, outside
 * services, world and scene. The constructor uses what the configuration brings and fills the gaps
 * with local versions, then hands plain pointers to the scene, so the order of building and
 * tearing down matters. After that RunFrame drives everything: the world runs a frame, and
 * callbacks at its end commit the store, poll HTTP and hand back background work. QueuePointer
 * feeds input to a coming frame, and Dump gathers the state as JSON. The destructor removes the
 * scene before the things it uses and saves last.
 */
#include "app/Session.h"

#include <cstdlib>

#include "app/SaveWarning.h"
#include "app/SavedGameCheck.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/statistics/SpinHistory.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/clock/ManualClock.h"
#include "platform/clock/SystemClock.h"
#include "platform/culture/Culture.h"
#include "platform/engine/BackgroundWork.h"
#include "platform/engine/Dump.h"
#include "platform/engine/PictureCodec.h"
#include "platform/files/PlayerFolders.h"
#include "platform/gameservices/LocalGameServicesClient.h"
#include "platform/houseads/HouseAdHost.h"
#include "platform/houseads/HouseAdsSdk.h"
#include "platform/houseads/HouseVideoAdNetwork.h"
#include "platform/http/HttpClient.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/permissions/RecordingPermissionQuery.h"
#include "platform/random/DeviceRandom.h"
#include "platform/random/SeededRandom.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/text/Utf8.h"
#include "platform/url/AllowListUrlOpener.h"
#include "platform/url/RecordingUrlOpener.h"
#include "screens/BannerShade.h"
#include "screens/ScreenParts.h"
#include "services/GPGSIds.h"
#include "services/LocalCatalogue.h"
#include "services/LoggedServices.h"
#include "services/Logger.h"
#include "services/Utilities.h"
#include "services/banner/CrossPromotion.h"
#include "services/screens/ServiceScreens.h"

namespace vornix {

// The services come first and the logging wrappers built on them after. Members are destroyed in
// reverse order, so a wrapper is gone before the service it was built on.
struct SessionServices {
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<PermissionQuery> permissions;
  std::shared_ptr<GameServicesClient> gameServices;
  std::shared_ptr<AndroidBridge> android;
  std::unique_ptr<LoggedNotificationService> loggedNotifications;
  std::unique_ptr<LoggedPermissionQuery> loggedPermissions;
  std::unique_ptr<LoggedGameServices> loggedGameServices;
  std::unique_ptr<LoggedAndroidBridge> loggedAndroid;
  std::unique_ptr<ServiceScreens> screens;  // drawn for the local services
};

namespace {

// The answer to the notification permission: the option, else the setting, else granted.
PermissionMode NotificationPermission(const LaunchOptions& launch, const nlohmann::json& settings,
                                      std::vector<std::string>& problems) {
  // A section that is no object, or a permission that is no string, counts as absent and gives
  // Granted without a report; an unknown word is reported. `settings` must be a JSON object, since
  // value() throws on other types.
  std::string text = launch.notificationPermission;
  if (text.empty()) {
    const auto section = settings.value("notifications", nlohmann::json::object());
    auto found = section.is_object() ? section.find("permission") : section.end();
    if (found != section.end() && found->is_string()) text = found->get<std::string>();
  }
  if (text.empty()) return PermissionMode::Granted;
  if (auto mode = ParsePermissionMode(text)) return *mode;
  problems.push_back("notifications.permission must be granted, denied or ask, not '" + Printable(text) +
                     "'; using granted");
  return PermissionMode::Granted;
}

}  // namespace

PermissionMode NotificationPermissionFor(const LaunchOptions& launch, const nlohmann::json& settings,
                                         std::vector<std::string>& problems) {
  return NotificationPermission(launch, settings, problems);
}

// The path is empty when no option is given and no game data folder is found.
std::filesystem::path DefaultDataDir(const std::string& dataDirOption) {
  if (!dataDirOption.empty()) return dataDirOption;
  return GameDataFolder().value_or(std::filesystem::path());
}

namespace {

// A value out of range is reported with the file it was set in.
void LogSettingProblems(const std::vector<std::string>& problems, const std::string& source) {
  for (const auto& problem : problems)
    LogError("settings: " + problem + " (set in " + Printable(source, 300) + ")");
}

}  // namespace

HouseAdSettings HouseAdSettingsFor(const nlohmann::json& settings, const std::string& adsOption,
                                   const std::string& source) {
  // With "none" the ad settings are not even parsed, so mistakes in them go unreported. Another
  // option value is not looked at here and leaves the settings in charge.
  if (adsOption == "none") return HouseAdSettings::None();
  std::vector<std::string> problems;
  HouseAdSettings ads = ParseHouseAdSettings(settings, problems);
  LogSettingProblems(problems, source);
  return ads;
}

// Each step leans on earlier ones: settings choose the keys, the keys open the saved values,
// tables attach to the store, the wrappers log into the world, and the scene takes pointers to
// nearly all of it. Check what a block reads before moving it.
Session::Session(SessionConfig config) : _config(std::move(config)) {
  const LaunchOptions& launch = _config.launch;
  _dataDir = DefaultDataDir(launch.dataDir);
  LoadedSettings loaded = LoadSettings(_config.resourceDir, _dataDir, launch.settings);
  for (const auto& problem : loaded.problems) LogError(problem);
  _settings = std::move(loaded.merged);
  _settingsSource = loaded.source;

  // A headless run starts at the given time, or at the present one if that is missing or
  // unreadable, and RunFrame then moves the clock by each frame's length.
  if (launch.headless) {
    auto clock =
        std::make_unique<ManualClock>(ParseIsoUtc(launch.now).value_or(std::chrono::system_clock::now()));
    // A second, non-owning pointer to the same clock, taken before ownership moves to `_clock`.
    // RunFrame needs it to call Advance.
    _manualClock = clock.get();
    _clock = std::move(clock);
  } else {
    _clock = std::make_unique<SystemClock>();
  }
  _random = _config.random;
  // A generator from the configuration wins over the seed, and the seed over the device's
  // randomness.
  if (!_random) {
    if (launch.seed)
      _random = std::make_shared<SeededRandom>(*launch.seed);
    else
      _random = std::make_shared<DeviceRandom>();
  }
  _culture = std::make_unique<Culture>(launch.locale.empty() ? Culture::SystemLocaleName() : launch.locale);
  // Without the shipped key material no entry could be read back, and writing under
  // another key would bury the player's progress: the store then stays in memory.
  const std::optional<KeyMaterial> shippedKeys = TryParseKeyMaterial(loaded.shipped);
  const std::filesystem::path storeFile = _dataDir / "preferences.sqlite";
  if (shippedKeys)
    _store = std::make_unique<SqlitePreferencesStore>(storeFile, _config.storeJournal,
                                                      _config.storeReadOnlyReason);
  else
    _store = SqlitePreferencesStore::InMemory(
        "the shipped settings have no complete key material; progress is not being saved");
  // Key fields may be overridden one by one. The fallback is the shipped material, and the names
  // of refused fields are collected here so that each gets its own message.
  std::vector<std::string> rejected;
  const KeyMaterial keys = ParseKeyMaterial(_settings, shippedKeys.value_or(KeyMaterial{}), &rejected);
  for (const auto& field : rejected)
    LogError("settings: \"preferences/" + field +
             "\" is empty or malformed (a pass phrase is 1 to 1024 bytes of UTF-8 without U+0000), and "
             "a wrong key would hide every saved value; the shipped value is used");
  if (_config.afterStoreCommit) _store->OnCommitted(_config.afterStoreCommit);
  _prefs = std::make_unique<SecurityPlayerPrefs>(_store.get(), keys, _culture.get());
  CheckSavedGame(*_store, *_prefs, storeFile);
  GPGSIds::Load(_settings);
  // A wrong comfort value keeps the shipped one; the option turns reduced motion on.
  std::vector<std::string> shippedProblems, comfortProblems;
  // Two passes: the inner one reads the shipped settings over the built-in defaults, the outer one
  // reads the merged settings over that result. A bad value in the player's file thus falls back
  // to the shipped value and not to the built-in one. The celebration settings below work the same
  // way.
  ComfortSettings comfort = ReadComfortSettings(
      _settings, ReadComfortSettings(loaded.shipped, {}, shippedProblems), comfortProblems);
  ReportSettingProblems(comfortProblems);
  if (launch.reducedMotion) comfort.reducedMotion = true;
  std::vector<std::string> celebrationProblems;
  const CelebrationSettings celebration = ReadCelebrationSettings(
      _settings, ReadCelebrationSettings(loaded.shipped, {}, shippedProblems), celebrationProblems);
  ReportSettingProblems(celebrationProblems);

  _statistics = std::make_shared<SpinStatistics>();
  if (_store->Attach(_statistics)) ReportDamagedStatistics(*_store, *_statistics);
  _history = std::make_shared<SpinHistory>();
  _store->Attach(_history);
  _services = std::make_unique<SessionServices>();
  SessionServices& outside = *_services;
  // Whatever the configuration brought is taken as it is. The null ones are filled in below, and
  // only those local versions get `_localNotifications` or `_localGameServices`, which the rest of
  // the class tests before using them.
  outside.notifications = _config.notifications;
  outside.permissions = _config.permissions;
  outside.gameServices = _config.gameServices;
  outside.android = _config.android;
  if (!outside.notifications) {
    std::vector<std::string> permissionProblems;
    const PermissionMode permission = NotificationPermission(launch, _settings, permissionProblems);
    ReportSettingProblems(permissionProblems);
    _localNotifications = std::make_shared<LocalNotificationService>(*_clock, permission);
    _store->Attach(_localNotifications->Table());
    outside.notifications = _localNotifications;
    // The local query is built on the local notification service, so the two share one source for
    // the permission. A query from the configuration still takes precedence.
    if (!outside.permissions)
      outside.permissions = std::make_shared<LocalPermissionQuery>(*_localNotifications);
  }
  // A test that brings its own notification service and no query gets one that grants nothing.
  if (!outside.permissions) outside.permissions = std::make_shared<RecordingPermissionQuery>();
  if (!outside.gameServices) {
    _localGameServices = std::make_shared<LocalGameServicesClient>(*_clock, LocalCatalogue(), "Player",
                                                                   _culture->FirstDayOfWeek());
    _store->Attach(_localGameServices->Table());
    outside.gameServices = _localGameServices;
  }
  if (!outside.android) {
    // The desktop's notification settings are the game's own permission screen.
    outside.android = std::make_shared<DesktopAndroidBridge>(Game::APP_ID, [local = _localNotifications] {
      // The lambda copies the shared pointer, which keeps the service alive and means
      // `_localNotifications` must be set before this point. It is null when the configuration
      // brought its own service, and then the request does nothing.
      if (local) local->OpenPermissionSettings();
    });
  }

  std::vector<std::string> problems;
  // CrossPromotion receives plain pointers to the HTTP client, the picture codec and the
  // background work. The session owns or shares all three, and they must stay in place while it
  // can use them.
  CrossPromotionServices cross;
  cross.settings = ReadCrossPromotionSettings(_settings, problems);
  ReportSettingProblems(problems);
  _http = MakeSystemHttpClient(cross.settings.http);
  cross.http = _http.get();
  cross.codec = _config.pictureCodec.get();
  _work = MakeBackgroundWork(_config.finishBackgroundWorkEachFrame);
  cross.work = _work.get();
  cross.cache = CacheFolder(CacheFolder::DefaultRoot(launch.dataDir));
  _crossPromotion = std::make_unique<CrossPromotion>(std::move(cross));

  WorldOptions options;
  options.resources = std::make_shared<Resources>(_config.resourceDir, LogError);
  // Without audio or a renderer in the configuration, the defaults of WorldOptions stay.
  if (_config.audio) options.audio = _config.audio;
  if (_config.renderer) options.renderer = _config.renderer;
  // The device replaces the whole screen description, safe area included, so the separate safe
  // area option has to be applied after it.
  if (launch.device) options.screen = *launch.device;
  if (launch.safeArea) options.screen.safeArea = *launch.safeArea;
  _world = std::make_unique<World>(std::move(options));
  _crossPromotion->ShowIn(*_world);
  // Every address the game opens passes the allow-list; a headless run records what
  // passed, as the game asked for it.
  if (!_config.urlOpener) {
    // The callback shares ownership of the recorder, so the recorder lives as long as the opener
    // that calls it.
    auto recorder = std::make_shared<RecordingUrlOpener>();
    _config.urlOpener = std::make_shared<AllowListUrlOpener>(
        [recorder](const std::string& url) { return recorder->Open(url); }, LogError, false);
  }
  // Ad answers come at the end of a frame, before its preferences are committed.
  if (!_config.adsSdk || !_config.videoAdNetwork) {
    // One host serves both kinds of ads and is made if either is missing, but only the missing
    // kind gets a house version. The host takes a plain pointer to the opener, which therefore has
    // to be chosen first.
    _houseAds = std::make_unique<HouseAdHost>(
        *_world, HouseAdSettingsFor(_settings, launch.ads, _settingsSource), _config.urlOpener.get());
    _houseAds->SetMotionReduced(comfort.reducedMotion);
    if (!_config.adsSdk) {
      // Kept under its concrete type until the consent table is attached to the store; after that
      // the configuration holds it like an SDK brought from outside.
      auto sdk = std::make_shared<HouseAdsSdk>(*_houseAds);
      _store->Attach(sdk->ConsentTable());
      _config.adsSdk = sdk;
    }
    if (!_config.videoAdNetwork) _config.videoAdNetwork = std::make_shared<HouseVideoAdNetwork>(*_houseAds);
  }
  // The sets of one frame are committed together, so a spin's result is saved whole.
  _world->OnEndOfFrame([this] {
    // Committing comes first so that a failure of this frame's write is reported in the same frame
    // and not one later.
    _store->CommitFrame();
    ReportStoreProblem();
  });

  // The wrappers write to the world's service log, which Dump returns under "services", so they
  // can be made only once the world exists.
  outside.loggedNotifications =
      std::make_unique<LoggedNotificationService>(*outside.notifications, _world->services);
  outside.loggedPermissions = std::make_unique<LoggedPermissionQuery>(*outside.permissions, _world->services);
  outside.loggedGameServices = std::make_unique<LoggedGameServices>(*outside.gameServices, _world->services);
  outside.loggedAndroid = std::make_unique<LoggedAndroidBridge>(*outside.android, _world->services);
  // This pointer is kept outside the session, so the destructor has to clear it before the wrapper
  // goes away.
  Utilities::Configure(outside.loggedAndroid.get());
  outside.screens = std::make_unique<ServiceScreens>(*_world, *_culture);
  // Client and screens point at each other: the client shows its pages on the screens, and the
  // screens ask the client to open the achievements. Neither owns the other, so the destructor
  // cuts the client's side.
  if (_localGameServices) {
    _localGameServices->SetScreens(outside.screens.get());
    outside.screens->SetOpenAchievements(
        [client = _localGameServices.get()] { client->ShowAchievementsUI(); });
  }
  // The prompt holds a plain pointer to the screens and passes the answer callback on to them. The
  // destructor removes the prompt.
  if (_localNotifications)
    _localNotifications->SetPermissionPrompt(
        [screens = outside.screens.get()](std::function<void(bool)> answer) {
          screens->ShowPermission(std::move(answer));
        });
  // Outside requests move on once a frame and never wait.
  _world->OnEndOfFrame([http = _http.get()] { http->Poll(); });
  // Pictures decoded away from the main thread are handed back here.
  _world->OnEndOfFrame([work = _work.get()] { work->EndOfFrame(); });

  // Mostly plain pointers into this session, so they must outlive the Game that receives them.
  // Notifications, permissions and game services are the logging wrappers, not the services
  // beneath: passing the inner ones would leave the game's calls out of the dump.
  GameServices services;
  services.prefs = _prefs.get();
  services.clock = _clock.get();
  services.random = _random.get();
  services.culture = _culture.get();
  services.urlOpener = _config.urlOpener.get();
  services.notifications = outside.loggedNotifications.get();
  services.permissions = outside.loggedPermissions.get();
  services.gameServices = outside.loggedGameServices.get();
  services.statistics = _statistics.get();
  services.history = _history.get();
  services.adsSdk = _config.adsSdk.get();
  services.videoAdNetwork = _config.videoAdNetwork.get();
  // Only the exact text "ios" selects iOS; an empty platform is reported to the game as "android"
  // below.
  services.isIos = launch.platform == "ios";
  services.settings = _settings;
  services.comfort = comfort;
  services.celebration = celebration;
  services.platform = launch.platform.empty() ? "android" : launch.platform;
  services.language = launch.language;
  // `services` is moved from here, so every field has to be filled before. The scene handles, and
  // with them game(), are usable only from this point on.
  _scene = BuildScene(*_world, std::move(services), _crossPromotion.get());
  // Point and room are worked out at each call, not once here, so a popup follows the layout of
  // the moment.
  outside.screens->SetPopupRoom(
      [game = &game()] { return Rect::Centred(PopupPoint(*game), PopupRoom(*game)); });
  // Reads as yes when the banner shade lets less than full light through: 1 gives no, 0.6 gives
  // yes.
  outside.screens->SetBoxBeneath([world = _world.get()] { return BannerShade::LightThrough(*world) < 1; });
  // Shows a problem from opening the store, such as the in-memory fallback, before the first frame
  // runs. It needs the cover view, so it follows BuildScene.
  ReportStoreProblem();
}

void Session::ReportSettingProblems(const std::vector<std::string>& problems) const {
  LogSettingProblems(problems, _settingsSource);
}

// Each new problem is told once; the notice shows while nothing reaches the disk.
void Session::ReportStoreProblem() {
  // The remembered text is also updated when the problem clears, so the same failure coming back
  // is logged again. For example "full", "full", "", "full" over four frames logs at the first and
  // the fourth.
  const std::string problem = _store->Problem();
  if (problem != _reportedStoreProblem && !problem.empty()) LogError(problem);
  _reportedStoreProblem = problem;
  if (_scene.coverView)
    UpdateSaveWarning(*_world, *_scene.coverView, !_store->IsPersistent(), _store->Notice());
}

Session::~Session() {
  _world.reset();  // the scene goes first: nothing may write after the store is gone
  // The house SDK and video network were built on the ad host, so the session lets go of them
  // before it destroys the host.
  _config.adsSdk.reset();
  _config.videoAdNetwork.reset();
  _houseAds.reset();
  // The local services must not keep pointers to screens that are destroyed along with the
  // session's members.
  if (_localGameServices) _localGameServices->SetScreens(nullptr);
  if (_localNotifications) _localNotifications->SetPermissionPrompt(nullptr);
  // Runs after the scene is gone, so that values set while it was torn down are saved too.
  Flush();
  Utilities::Configure(nullptr);
}

void Session::RunFrame(double seconds) {
  // The clock moves before the world runs, so code in the frame reads the time at the frame's end.
  // The cast cuts off fractions of a tick: with nanosecond ticks 1/60 s becomes 16,666,666 ns, and
  // sixty such frames fall 40 ns short of a second. A frame of zero length leaves the clock alone.
  if (_manualClock && seconds > 0)
    _manualClock->Advance(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
  _world->RunFrame(seconds);
}

void Session::Flush() {
  if (_store) _store->Save();
}

// Only queues the event; a frame has to run before the game sees it, which is why RunScript runs
// one after each call. `error` is written only on failure.
bool Session::QueuePointer(PointerKind kind, const std::string& path, std::string& error) {
  Node* node = _world->Find(path);
  if (!node) {
    error = "no node at path '" + Printable(path) + "'";
    return false;
  }
  // The node's place is read now, so a release queued after the node has moved lands at its new
  // position, not where the press was.
  _world->input.Queue({kind, Input::ScreenPointOf(*_world, *node)});
  return true;
}

namespace {

nlohmann::json DumpTotals(const SpinTotals& totals) {
  return {{"spins", totals.spins},
          {"staked", totals.staked},
          {"won", totals.won},
          {"biggestWin", totals.biggestWin},
          {"observedReturn", totals.ObservedReturn()},
          {"exactReturn", totals.ExactReturn()}};
}

}  // namespace

// "services" is what the logging wrappers recorded, while "schedule" and "gameServicesState" are
// read from the local services and stay empty or null when the configuration replaced them.
nlohmann::json Session::Dump() const {
  return {
      {"state", _scene.game->DumpState()},
      {"tree", DumpTree(*_world)},
      {"sounds", DumpSounds(*_world)},
      {"services", _world->services.ToJson()},
      {"schedule", DumpSchedule()},
      {"gameServicesState", DumpGameServices()},
      {"statistics",
       {{"session", DumpTotals(_statistics->Session())}, {"allTime", DumpTotals(_statistics->AllTime())}}},
      {"history", {{"shown", _history->Newest().size()}}},
      {"store", {{"persistent", _store->IsPersistent()}, {"error", _store->Problem()}}}};
}

nlohmann::json Session::DumpSchedule() const {
  auto rows = nlohmann::json::array();
  if (!_localNotifications) return rows;
  const TimePoint now = _clock->UtcNow();
  for (const auto& row : _localNotifications->Schedule()) {
    const Notification& n = row.notification;
    // A row counts as delivered once its time has come, even if its status has not been updated
    // yet. The bound is inclusive: due at 12:00:00 and read at 12:00:00 gives "delivered".
    const bool isDelivered = row.status == NotificationStatus::Delivered || n.fireTime <= now;
    rows.push_back({{"id", n.id},
                    {"channel", row.channel},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"fireTime", n.fireTimeLocal},
                    {"fireTimeUtc", IsoUtcText(n.fireTime)},
                    {"status", isDelivered ? "delivered" : "scheduled"}});
  }
  return rows;
}

nlohmann::json Session::DumpGameServices() const {
  // Null tells a replaced client apart from a local one that has no score or achievements yet.
  if (!_localGameServices) return nullptr;
  const LeaderboardPage page = _localGameServices->Leaderboard(GPGSIds::leaderboard_total_wins);
  auto achievements = nlohmann::json::array();
  for (const auto& row : _localGameServices->Achievements())
    achievements.push_back(
        {{"id", row.id},
         {"name", row.name},
         {"unlocked", row.unlockedAt.has_value()},
         {"unlockedAt", row.unlockedAt ? nlohmann::json(IsoUtcText(*row.unlockedAt)) : nullptr}});
  auto bestWeeks = nlohmann::json::array();
  for (const ScoreWeek& week : page.bestWeeks)
    bestWeeks.push_back({{"firstDay", DayText(week.firstDay)},
                         {"lastDay", DayText(week.lastDay)},
                         {"won", week.won},
                         {"current", week.isCurrent}});
  // A missing score is written as null, not 0, so a reader can tell no score from a score of zero.
  // The explicit json conversion gives both branches of the choice one type.
  return {{"signedIn", _localGameServices->IsAuthenticated()},
          {"player", page.playerName},
          {"score", page.score ? nlohmann::json(*page.score) : nullptr},
          {"rank", page.rank},
          {"achievements", achievements},
          {"bestWeeks", bestWeeks}};
}

}  // namespace vornix
