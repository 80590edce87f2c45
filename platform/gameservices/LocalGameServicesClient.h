#pragma once
// The desktop's game services: one local profile, its best score per leaderboard,
// how far the reported score grew in each calendar week, and its unlocked
// achievements (with the unlock time), in the client's own tables of the game's
// SQLite file, and screens drawn by the game. A silent sign-in
// succeeds once a profile exists; the interactive one asks on the sign-in screen.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gameservices/GameServicesClient.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/store/StoreTable.h"

namespace vornix {

// What the game-services account defines: its leaderboards and achievements.
struct GameServicesCatalogue {
  struct Entry {
    std::string id;
    std::string name;
    std::string description;
    std::string icon;  // the picture; its locked form is the same path with "_locked"
    // An achievement for `goal` of something (two machines with the same line): its
    // row shows the most of `unit` any unlocked achievement of the same unit reached.
    int goal = 0;
    std::string unit;
  };
  std::vector<Entry> leaderboards;
  std::vector<Entry> achievements;  // in the order the achievements screen lists them
};

class LocalGameServicesClient : public GameServicesClient {
 public:
  // Calendar weeks start on `firstDayOfWeek`, in local time.
  LocalGameServicesClient(const Clock& clock, GameServicesCatalogue catalogue, std::string playerName,
                          std::chrono::weekday firstDayOfWeek = std::chrono::Monday);
  ~LocalGameServicesClient() override;

  // The tables to attach to the preferences store.
  std::shared_ptr<StoreTable> Table() const;
  void SetScreens(GameServicesScreens* screens) { _screens = screens; }

  bool IsAuthenticated() const override { return _isSignedIn; }
  void Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> callback) override;
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> callback) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;

  // What the screens show, also for dumps and tests.
  LeaderboardPage Leaderboard(const std::string& leaderboardId) const;
  std::vector<AchievementRow> Achievements() const;

 private:
  class Tables;
  const GameServicesCatalogue::Entry* Find(const std::vector<GameServicesCatalogue::Entry>& list,
                                           const std::string& id) const;

  // The first day of the calendar week that holds a local wall time.
  std::chrono::sys_days WeekOf(TimePoint local) const;
  std::optional<AchievementCount> CountOf(const GameServicesCatalogue::Entry& entry) const;

  const Clock& _clock;
  std::chrono::weekday _firstDayOfWeek;
  GameServicesCatalogue _catalogue;
  std::string _playerName;
  std::shared_ptr<Tables> _tables;
  GameServicesScreens* _screens = nullptr;
  bool _isSignedIn = false;
  // The callback of the sign-in screen that is open; a new request replaces it.
  std::shared_ptr<std::function<void(SignInStatus)>> _pendingSignIn;
  // A sign-in screen that outlives the client answers nobody.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vornix
