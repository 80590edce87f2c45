#pragma once
// The game-services client: sign-in, one leaderboard's scores, achievements, and
// the client's own leaderboard and achievements screens.
#include <cstdint>
#include <functional>
#include <string>

namespace vornix {

enum class SignInMode { NoPrompt, CanPromptAlways };
enum class SignInStatus { Success, Canceled, Failed };

const char* SignInModeName(SignInMode mode);
const char* SignInStatusName(SignInStatus status);

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;

  virtual bool IsAuthenticated() const = 0;
  // The callback arrives once, on the main thread.
  virtual void Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                           std::function<void(bool)> callback) = 0;
  // Progress in percent; 100 unlocks.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> callback) = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;
};

}  // namespace vornix
