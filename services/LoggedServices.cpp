/*
 * Records calls under their service's name, with the arguments as JSON, and passes them to the
 * wrapped service. Calls that return something run first, so that their entry can hold the result.
 * Calls that return nothing are recorded first, so their entry stands before anything the inner
 * service logs in turn. Sign-in makes two entries, one for the request and one for the answer that
 * arrives through the callback.
 */
#include "services/LoggedServices.h"

#include "platform/clock/LocalCalendar.h"

namespace vornix {
namespace {

constexpr const char* kNotifications = "notifications";
constexpr const char* kPermissions = "permissions";
constexpr const char* kAndroid = "android";
constexpr const char* kGameServices = "gameServices";

// The logged "fireTime" is the local text the notification already carries, while "fireTimeUtc" is
// worked out here from the instant itself. If the two were set from different times, the entry
// would show it.
nlohmann::json NotificationArgs(const Notification& n, const std::string& channel) {
  return {{"id", n.id},
          {"channel", channel},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"fireTime", n.fireTimeLocal},
          {"fireTimeUtc", IsoUtcText(n.fireTime)}};
}

// Integers and texts are logged as themselves and a reference as {"ref": id}, so a reference
// cannot be mistaken for a plain value. A further alternative in JavaArg needs its own branch,
// because the last one takes whatever is left to be a JavaRef and std::get throws otherwise.
nlohmann::json JavaArgs(const std::vector<JavaArg>& args) {
  // Starts as an array, so that a call without arguments logs [] and not null.
  auto list = nlohmann::json::array();
  for (const auto& arg : args) {
    if (const auto* number = std::get_if<std::int64_t>(&arg))
      list.push_back(*number);
    else if (const auto* text = std::get_if<std::string>(&arg))
      list.push_back(*text);
    else
      list.push_back({{"ref", std::get<JavaRef>(arg).id}});
  }
  return list;
}

}  // namespace

void LoggedNotificationService::RegisterChannel(const NotificationChannel& c) {
  // The two enums are logged as their numbers, so renumbering them changes what the entries say.
  _log.Record(kNotifications, "RegisterChannel",
              {{"id", c.id},
               {"name", c.name},
               {"description", c.description},
               {"importance", int(c.importance)},
               {"group", c.group},
               {"canBypassDnd", c.canBypassDnd},
               {"canShowBadge", c.canShowBadge},
               {"enableLights", c.enableLights},
               {"enableVibration", c.enableVibration},
               {"lockScreenVisibility", int(c.lockScreenVisibility)}});
  _inner.RegisterChannel(c);
}

NotificationStatus LoggedNotificationService::CheckStatus(int id) {
  const NotificationStatus status = _inner.CheckStatus(id);
  _log.Record(kNotifications, "CheckStatus", {{"id", id}, {"status", StatusName(status)}});
  return status;
}

void LoggedNotificationService::Cancel(int id) {
  _log.Record(kNotifications, "Cancel", {{"id", id}});
  _inner.Cancel(id);
}

void LoggedNotificationService::Update(const Notification& notification, const std::string& channel) {
  _log.Record(kNotifications, "Update", NotificationArgs(notification, channel));
  _inner.Update(notification, channel);
}

void LoggedNotificationService::Send(const Notification& notification, const std::string& channel, int id) {
  // The copy is for the log alone: the entry shows the id that is really used, even where the
  // notification carries another. The inner service gets the original and the id separately.
  Notification withId = notification;
  withId.id = id;
  _log.Record(kNotifications, "Send", NotificationArgs(withId, channel));
  _inner.Send(notification, channel, id);
}

std::shared_ptr<PermissionRequest> LoggedNotificationService::RequestPermission() {
  auto request = _inner.RequestPermission();
  // This is the status at the moment of asking; an answer the player gives later is not recorded
  // here. The inner service has to return a request, since it is read at once.
  _log.Record(kNotifications, "RequestPermission", {{"status", StatusName(request->Status())}});
  return request;
}

bool LoggedPermissionQuery::HasUserAuthorizedPermission(const std::string& permission) {
  const bool granted = _inner.HasUserAuthorizedPermission(permission);
  _log.Record(kPermissions, "HasUserAuthorizedPermission",
              {{"permission", permission}, {"granted", granted}});
  return granted;
}

// The logged result is the id that later entries show as their class or object, so a chain of Java
// calls can be followed through the log up to its Release.
JavaRef LoggedAndroidBridge::FindClass(const std::string& className) {
  const JavaRef ref = _inner.FindClass(className);
  _log.Record(kAndroid, "FindClass", {{"class", className}, {"result", ref.id}});
  return ref;
}

JavaRef LoggedAndroidBridge::GetStaticObjectField(JavaRef javaClass, const std::string& field) {
  const JavaRef ref = _inner.GetStaticObjectField(javaClass, field);
  _log.Record(kAndroid, "GetStaticObjectField",
              {{"class", javaClass.id}, {"field", field}, {"result", ref.id}});
  return ref;
}

JavaRef LoggedAndroidBridge::NewObject(const std::string& className, const std::vector<JavaArg>& args) {
  const JavaRef ref = _inner.NewObject(className, args);
  _log.Record(kAndroid, "NewObject", {{"class", className}, {"args", JavaArgs(args)}, {"result", ref.id}});
  return ref;
}

std::optional<std::string> LoggedAndroidBridge::CallString(JavaRef object, const std::string& method,
                                                           const std::vector<JavaArg>& args) {
  auto result = _inner.CallString(object, method, args);
  // A call without a result is logged as null, which keeps it apart from one that returned an
  // empty text.
  _log.Record(kAndroid, "CallString",
              {{"object", object.id},
               {"method", method},
               {"args", JavaArgs(args)},
               {"result", result ? nlohmann::json(*result) : nlohmann::json(nullptr)}});
  return result;
}

bool LoggedAndroidBridge::Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) {
  const bool ok = _inner.Call(object, method, args);
  _log.Record(kAndroid, "Call",
              {{"object", object.id}, {"method", method}, {"args", JavaArgs(args)}, {"ok", ok}});
  return ok;
}

void LoggedAndroidBridge::Release(JavaRef object) {
  _log.Record(kAndroid, "Release", {{"object", object.id}});
  _inner.Release(object);
}

void LoggedGameServices::Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) {
  _log.Record(kGameServices, "Authenticate", {{"mode", SignInModeName(mode)}});
  // The answer may come after this method has returned. The lambda holds the log's address and not
  // the wrapper's, so the log has to live until then, whatever becomes of the wrapper.
  _inner.Authenticate(mode, [log = &_log, callback = std::move(callback)](SignInStatus status) {
    log->Record(kGameServices, "AuthenticateResult", {{"status", SignInStatusName(status)}});
    // Runs after the answer is logged, so entries caused by the callback follow it. An empty
    // callback is allowed, and the answer is logged all the same.
    if (callback) callback(status);
  });
}

void LoggedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> callback) {
  _log.Record(kGameServices, "ReportScore", {{"score", score}, {"leaderboard", leaderboardId}});
  // Unlike the sign-in callback, this one is handed on unwrapped: the log shows what was reported,
  // not whether it was accepted. ReportProgress does the same.
  _inner.ReportScore(score, leaderboardId, std::move(callback));
}

void LoggedGameServices::ReportProgress(const std::string& achievementId, double progress,
                                        std::function<void(bool)> callback) {
  _log.Record(kGameServices, "ReportProgress", {{"achievement", achievementId}, {"progress", progress}});
  _inner.ReportProgress(achievementId, progress, std::move(callback));
}

void LoggedGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  _log.Record(kGameServices, "ShowLeaderboardUI", {{"leaderboard", leaderboardId}});
  _inner.ShowLeaderboardUI(leaderboardId);
}

void LoggedGameServices::ShowAchievementsUI() {
  _log.Record(kGameServices, "ShowAchievementsUI");
  _inner.ShowAchievementsUI();
}

}  // namespace vornix
