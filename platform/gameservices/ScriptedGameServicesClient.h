#pragma once
// Test double of the game-services client: keeps every call and delivers each
// sign-in result when the test says so.
#include <optional>
#include <string>
#include <vector>

#include "platform/gameservices/GameServicesClient.h"

namespace vornix {

class ScriptedGameServicesClient : public GameServicesClient {
 public:
  struct Call {
    std::string name;  // Authenticate, ReportScore, ReportProgress, ShowLeaderboardUI, ShowAchievementsUI
    std::string id;    // leaderboard or achievement
    std::int64_t score = 0;
    double progress = 0;
    SignInMode mode = SignInMode::NoPrompt;
  };

  bool IsAuthenticated() const override { return _isSignedIn; }
  void Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> callback) override;
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> callback) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;

  void SetSignedIn(bool isSignedIn) { _isSignedIn = isSignedIn; }
  // Answers the sign-in waiting for its result (success signs in); false when none waits.
  bool FinishSignIn(SignInStatus status);
  bool IsSignInPending() const { return static_cast<bool>(_pending); }
  // Answers every sign-in at once with this status from now on.
  void AnswerAtOnce(std::optional<SignInStatus> status) { _answerAtOnce = status; }

  const std::vector<Call>& Calls() const { return _calls; }
  std::vector<Call> CallsNamed(const std::string& name) const;
  void ClearCalls() { _calls.clear(); }

 private:
  bool _isSignedIn = false;
  std::function<void(SignInStatus)> _pending;
  std::optional<SignInStatus> _answerAtOnce;
  std::vector<Call> _calls;
};

}  // namespace vornix
