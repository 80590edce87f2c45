/*
 * Logs each request in one list, in call order, and holds at most one sign-in callback until
 * FinishSignIn answers it. Score and progress reports are answered inside the call with the
 * signed-in state of that moment, so a report that should succeed needs a successful sign-in or
 * SetSignedIn(true) before it.
 */
#include "platform/gameservices/ScriptedGameServicesClient.h"

namespace vornix {

void ScriptedGameServicesClient::Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) {
  _calls.push_back({"Authenticate", {}, 0, 0, mode});
  // A newer request drops the callback still waiting.
  _pending = std::move(callback);
  if (_answerAtOnce) FinishSignIn(*_answerAtOnce);
}

bool ScriptedGameServicesClient::FinishSignIn(SignInStatus status) {
  if (!_pending) return false;
  // The slot is emptied before the callback runs, so a callback that calls Authenticate again
  // leaves its new request waiting.
  auto callback = std::move(_pending);
  _pending = nullptr;
  // Set before the callback, which can already see IsAuthenticated() true. Any other status leaves
  // an earlier sign-in in place.
  if (status == SignInStatus::Success) _isSignedIn = true;
  if (callback) callback(status);
  return true;
}

void ScriptedGameServicesClient::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                             std::function<void(bool)> callback) {
  _calls.push_back({"ReportScore", leaderboardId, score, 0, {}});
  if (callback) callback(_isSignedIn);
}

void ScriptedGameServicesClient::ReportProgress(const std::string& achievementId, double progress,
                                                std::function<void(bool)> callback) {
  _calls.push_back({"ReportProgress", achievementId, 0, progress, {}});
  if (callback) callback(_isSignedIn);
}

void ScriptedGameServicesClient::ShowLeaderboardUI(const std::string& leaderboardId) {
  _calls.push_back({"ShowLeaderboardUI", leaderboardId, 0, 0, {}});
}

void ScriptedGameServicesClient::ShowAchievementsUI() {
  _calls.push_back({"ShowAchievementsUI", {}, 0, 0, {}});
}

std::vector<ScriptedGameServicesClient::Call> ScriptedGameServicesClient::CallsNamed(
    const std::string& name) const {
  std::vector<Call> out;
  for (const auto& call : _calls)
    if (call.name == name) out.push_back(call);
  return out;
}

}  // namespace vornix
