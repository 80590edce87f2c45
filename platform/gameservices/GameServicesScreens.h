#pragma once
// The screens of the local game-services client; the game's screens draw them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace vornix {

struct LeaderboardPage {
  std::string name;  // "Total Wins"
  std::string playerName;
  std::optional<std::int64_t> score;  // none before the first report
  int rank = 0;                       // 1 is the best; 0 without a score
};

struct AchievementRow {
  std::string id;
  std::string name;
  std::string description;
  std::optional<TimePoint> unlockedAt;  // none while locked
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
