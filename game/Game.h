#pragma once
// The one controller component of the game: constants and state, start-up, the spin
// cycle, win evaluation and payout, bets and sounds. Operations that belong to the
// screens are thin entry points here; the scene hands Game the screens that do them.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/CelebrationSettings.h"
#include "game/ComfortSettings.h"
#include "game/ScreenLayout.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/WinRules.h"
#include "platform/clock/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Elements.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"
#include "platform/engine/ui/UiFactory.h"
#include "reels/Motion.h"

namespace vornix {

class GoogleMobileAdsScript;
class VideoAdsScript;
class RewardedAdsScript;
class AdsSdk;
class VideoAdNetwork;
class Reel;
class Effect;
class Number;
class Blink;
class Random;
class Culture;
class UrlOpener;
class Screens;
class CrossPromotionBanner;
class SpinStatistics;
class SpinHistory;
class Game;
class NotificationService;
class NotificationScheduler;
class PermissionQuery;
class GameServicesClient;

// The outside services the controller talks to; chosen by the host.
struct GameServices {
  SecurityPlayerPrefs* prefs = nullptr;  // the saved state; none keeps nothing
  Clock* clock = nullptr;
  Random* random = nullptr;
  const Culture* culture = nullptr;
  UrlOpener* urlOpener = nullptr;  // store pages and links
  NotificationService* notifications = nullptr;
  PermissionQuery* permissions = nullptr;  // the platform's runtime permission query
  GameServicesClient* gameServices = nullptr;
  SpinStatistics* statistics = nullptr;      // what the player staked and won; none counts nothing
  SpinHistory* history = nullptr;            // the last spins; none keeps none
  AdsSdk* adsSdk = nullptr;                  // banner, interstitial, rewarded and consent
  VideoAdNetwork* videoAdNetwork = nullptr;  // video placements
  bool isIos = false;                        // the runtime platform (--platform)
  nlohmann::json settings = nlohmann::json::object();
  ComfortSettings comfort;           // checked by the host, --reduced-motion included
  CelebrationSettings celebration;   // the win tiers, checked by the host
  std::string platform = "android";  // "android" or "ios"
  std::string language;              // --language; empty: the system's
};

// What the scene hands to the controller before its creation hook runs.
struct GameSceneRefs {
  std::shared_ptr<const AudioClip> buttonSound, stopSound, winSound, creditSound;
  std::vector<std::shared_ptr<const AudioClip>> reelSound;
  GoogleMobileAdsScript* adMob = nullptr;
  VideoAdsScript* videoAds = nullptr;
  // Makes the screens for the controller being built; none leaves every screen
  // operation without effect.
  std::function<std::unique_ptr<Screens>(Game&)> screens;
  // Makes the cross-promotion banner; none leaves it without effect.
  std::function<std::unique_ptr<CrossPromotionBanner>(Game&)> banner;
};

class Game : public Component {
 public:
  // Constants.
  static constexpr const char* PROJECT_NAME = "Vornix";
  static constexpr const char* PROJECT_ID = "vornix";
  static constexpr const char* PROJECT_VERSION = "1.1";
  static constexpr const char* COMMON_FONT = "Fonts/Rambla-Bold";
  static constexpr const char* NUMBER_FONT = "Fonts/Digital-7MonoA";
  static constexpr const char* APP_ID = "com.quillmere.vornix";
  static constexpr const char* REVIEW_URL = "market://details?id=com.quillmere.vornix";
  static constexpr const char* DEVELOPER_URL = "market://search?q=pub:Quillmere";
  static constexpr int CREDITS = 1000;
  static constexpr int HOURLY_REWARD = 200;
  static constexpr int DAILY_REWARD = 1000;
  static constexpr int AD_REWARD = 250;
  static constexpr int MACHINE = 6;
  static constexpr int REEL_COUNT = 3;
  static constexpr int PAYLINES = 1;
  static constexpr int MAXBET = kMaxBet;
  static constexpr int MULTIPLE = 3;
  static constexpr int STRIP_LENGTH = 30;
  static constexpr Color TEXT_COLOR{1, 1, 0.5f, 1};
  static constexpr Color FADE_COLOR{1, 1, 1, 0.5f};
  static constexpr Color SHADOW_COLOR{0.39215687f, 0.3529412f, 0.3529412f, 0.5f};

  Game(GameSceneRefs refs, GameServices services);
  ~Game() override;

  void OnCreate() override;  // screen metrics, frame rate, fixed step, ads, audio sources
  void OnStart() override;   // saved state and the main view

  // Screen metrics and layout.
  void OnBannerHeight(float height);
  void AdjustLayout();
  ScreenMetrics Metrics() const { return {WIN_SIZE, SAFE_SIZE, SAFE_POSITION, BANNER_HEIGHT}; }

  // UI element factory: unparented nodes, owned by the caller, with pictures and fonts
  // from the game's world.
  std::unique_ptr<Node> CreateImage(const std::string& name, const std::string& file, Vec2 size,
                                    ImageType type) const {
    return ui::CreateImage(resources(), name, file, size, Color::White(), type);
  }
  std::unique_ptr<Node> CreateImage(const std::string& name, const std::string& file, Vec2 size, Color color,
                                    ImageType type) const {
    return ui::CreateImage(resources(), name, file, size, color, type);
  }
  std::unique_ptr<Node> CreateImage(const std::string& name, std::shared_ptr<const Picture> sprite, Vec2 size,
                                    Color color, ImageType type) const {
    return ui::CreateImage(name, std::move(sprite), size, color, type);
  }
  std::unique_ptr<Node> CreateButton(const std::string& name, const std::string& file, Vec2 size,
                                     std::function<void()> callback, const std::string& pressed,
                                     const std::string& disabled) const {
    return ui::CreateButton(resources(), name, file, size, std::move(callback), pressed, disabled);
  }
  std::unique_ptr<Node> CreateLabel(const std::string& name, const std::string& font,
                                    const std::string& label, int font_size, Color color, Vec2 label_size,
                                    TextAnchor anchor, float line_space) const {
    return ui::CreateLabel(resources(), name, font, label, font_size, color, label_size, anchor, line_space);
  }
  // The resources of the game's world.
  Resources& resources() const;

  // Main view (screens/PlayScreen.cpp).
  void InitGameView();
  void OnPayTable();

  // Operations wired to the game buttons; the spin cycle and panels fill them in.
  void StartSpin();
  void OnMaxBet();
  void OnBetOne();
  void OnLeaderBoard();
  void OnFreeCredits();
  void ShowSettings();
  void ShowGameInfo();
  void ShowStatistics();
  void ShowHistory();
  // Spin cycle (game/SpinCycle.cpp) and payout (game/Payout.cpp).
  void SpinReels();
  void OnReelBroken(int machine, int gap, int index);
  void OnReelStopped(int machine, int index);
  int GetWin(const std::vector<std::vector<int>>& reel_item, std::vector<std::vector<int>>& payline_win,
             std::vector<int>& win_type, int payline, int bet) const;
  void StopSpin();
  void UpdateResult();
  Task RunLineEffect(int machine, int payline);
  void OnCountUpComplete();
  void ShowFreeCredits();

  // Leaderboard and achievements (game/Leaderboard.cpp).
  bool IsSignedIn() const;
  void OnAchievement();

  // Local notifications (game/Notifications.cpp); the schedule itself lives in
  // services/NotificationScheduler.
  void SendNotifications();
  void SendNotification(int id, const std::string& fireDate, const std::string& title,
                        const std::string& message);
  void SendNotification(int id, long long delaySecond, const std::string& title, const std::string& message);
  Task RequestNotificationPermission();
  // The permission query for "android.permission.POST_NOTIFICATIONS", and the
  // shortcut to the system's notification settings (Utilities.OpenNotificationSettings).
  bool HasNotificationPermission() const;
  static void OpenNotificationSettings();

  void OnFrame() override;
  void PlaySound(const std::shared_ptr<const AudioClip>& clip, float volumn, float delay);

  // Dialogs (screens/Dialogs.cpp): modal boxes under the cover layer.
  void ShowConfirm(const std::string& title, const std::string& body, const std::string& ok,
                   const std::string& cancel, std::function<void(bool)> callback, bool autoDestroy,
                   const std::string& icon);
  void ShowAlert(const std::string& title, const std::string& body, const std::string& ok,
                 std::function<void()> callback, bool autoDestroy, const std::string& icon);
  void ShowReview(bool condition);

  // Cross-promotion banner (services/banner) and the pause hook.
  Task WWWBannerInfo();
  void OnPause(bool paused) override;
  // The system language as the endpoint's code (game/Language.cpp).
  std::string Language() const;
  // Full-screen ads (game/AdEntries.cpp): an interstitial of the ads SDK, else a
  // video of the video-ad network, else nothing; `callback` runs once afterwards.
  void ShowInterstitial(std::function<void()> callback);
  // A rewarded video for a panel's video button, attached to its node (it dies with it).
  RewardedAdsScript& AttachRewardedAds(Node& videoButton) const;

  // Every field under its own name, for dumps.
  nlohmann::json DumpState() const;
  const GameServices& services() const { return _services; }
  // Where every saved value goes (the keys are in game/SavedKeys.h).
  SecurityPlayerPrefs& prefs() const { return _services.prefs ? *_services.prefs : _noPrefs; }
  // How much the reels, highlights and result text move.
  Motion motion() const { return _services.comfort.reducedMotion ? Motion::Reduced : Motion::Full; }
  // The scene's ads component, absent when the scene has none.
  GoogleMobileAdsScript* adMob() const { return _adMob; }
  // A UTC time as the saved date-time text of the device culture.
  std::string DateTimeText(TimePoint utc) const;

  // Fields, in declaration order.
  Vec2 WIN_SIZE, SAFE_SIZE, SAFE_POSITION;
  float BANNER_HEIGHT = 0;
  std::shared_ptr<const AudioClip> buttonSound, stopSound, winSound, creditSound;
  std::vector<std::shared_ptr<const AudioClip>> reelSound;
  AudioSource* audioSource = nullptr;
  AudioSource* reelSource = nullptr;
  Weak<Node> gameView, coverView;
  Weak<Node> show;
  bool isSound = true;
  bool isReview = false;
  bool isSpinning = false;
  bool isFreeView = false;
  bool isInfoView = false;
  bool isBannerView = false;
  bool isRunLineEffect = false;
  bool isRunEffect = false;
  float timerEffect = 0;
  int _spinCount = 0;
  int _luckyTimer = 0;
  Weak<Number> creditNumber, winNumber;
  Weak<Node> betNumber;  // node of the bet's text element
  Weak<Blink> freeCreditBlink;
  Weak<Node> payTable;  // node of the pay table's image element
  Weak<Node> upDown;    // node of the toggle's image element
  Weak<Node> panelBox, statBox, buttonBox;
  std::array<std::vector<Weak<Reel>>, MACHINE> _reels;
  std::array<std::vector<Weak<Node>>, MACHINE> _playlines;  // nodes of the payline images
  std::vector<Weak<Effect>> _covers;
  TimePoint hourlyDateTime, dailyDateTime, videoAdDateTime;
  bool isHourly = false, isDaily = false, isAdTimed = false;
  long long _credit = 0;
  int _bet = 0;
  int _win = 0;
  std::array<std::array<int, STRIP_LENGTH>, REEL_COUNT> REEL{};
  std::array<std::array<int, REEL_COUNT>, PAYLINES> PAYLINE{};
  std::vector<std::array<int, REEL_COUNT>> _reelIndex;
  std::vector<std::vector<std::vector<int>>> _reelItem;
  std::vector<std::vector<int>> _winType;
  std::vector<std::vector<std::vector<int>>> _paylineWin;
  std::vector<std::array<int, REEL_COUNT>> _reelStatus;
  std::vector<int> _machineStatus;
  std::vector<std::vector<int>> _identicals;
  std::vector<int> _machineWin;
  std::array<std::string, 5> achievementID;
  std::array<std::string, 5> achievementXID;

 private:
  void LoadSavedState();
  // Sign-in, leaderboard and achievements (game/Leaderboard.cpp).
  void SignInSilently();
  void SignInThenShow(void (Game::*show)());
  void ShowLeaderboard();
  void ShowAchievements();
  void ReportTotalWins();
  void ReportWins(long long total);
  // The paid spin into the player's history, in the frame's commit with its credits.
  void RecordHistory();
  // "Returned 6 of 18" instead of a result word (comfort.celebrateNetWinsOnly).
  void ShowReturned(long long stake);

  GameServices _services;
  mutable SecurityPlayerPrefs _noPrefs;
  VideoAdsScript* _videoAds;
  GoogleMobileAdsScript* _adMob;
  std::unique_ptr<Screens> _screens;
  std::unique_ptr<NotificationScheduler> _notifier;
  std::unique_ptr<CrossPromotionBanner> _banner;
};

}  // namespace vornix
