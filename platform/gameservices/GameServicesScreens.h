#pragma once
// The screens of the local game-services client; the game's screens draw them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace vornix {

// A calendar week in which the player's score was reported.
struct ScoreWeek {
  std::chrono::sys_days firstDay;  // local calendar days
  std::chrono::sys_days lastDay;
  std::int64_t won = 0;  // how far the reported score grew in that week
  bool isCurrent = false;
};

struct LeaderboardPage {
  static constexpr int kBestWeeksShown = 10;

  std::string name;  // "Total Wins"
  std::string playerName;
  std::optional<std::int64_t> score;  // none before the first report
  int rank = 0;                       // 1 is the best; 0 without a score
  std::vector<ScoreWeek> bestWeeks;   // the player's best weeks, best first
};

// How far the player got towards an achievement that counts something.
struct AchievementCount {
  int reached = 0;
  int goal = 0;
  std::string unit;  // "machines"
};

struct AchievementRow {
  std::string id;
  std::string name;
  std::string description;
  std::string icon;
  std::optional<TimePoint> unlockedAt;  // none while locked
  std::optional<AchievementCount> count;
};

class GameServicesScreens {
 public:
  virtual ~GameServicesScreens() = default;
  // The screen calls `answer` once: true for "Sign In", false for "Cancel".
  virtual void ShowSignIn(std::function<void(bool signIn)> answer) = 0;
  virtual void ShowLeaderboard(const LeaderboardPage& page) = 0;
  virtual void ShowAchievements(const std::vector<AchievementRow>& rows) = 0;
};

}  // namespace vornix
