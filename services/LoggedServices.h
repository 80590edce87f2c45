/*
 * Each wrapper implements the interface of the service it wraps, so it can be passed wherever that
 * service is expected. It holds plain references to the inner service and to the log and owns
 * neither, so both have to outlive it. Two simple getters are forwarded right here and leave no
 * entry; the other methods record their call.
 */
#pragma once
// Wrappers that write every call the game makes to an outside service into the
// world's service log (the dump's "services"), then hand it on.
#include <memory>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/ServiceLog.h"
#include "platform/gameservices/GameServicesClient.h"
#include "platform/notifications/NotificationService.h"
#include "platform/permissions/PermissionQuery.h"

namespace vornix {

// Keeps no notifications of its own: statuses and permission requests come from the inner service
// as they are.
class LoggedNotificationService : public NotificationService {
 public:
  LoggedNotificationService(NotificationService& inner, ServiceLog& log) : _inner(inner), _log(log) {}
  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus CheckStatus(int id) override;
  void Cancel(int id) override;
  void Update(const Notification& notification, const std::string& channel) override;
  void Send(const Notification& notification, const std::string& channel, int id) override;
  std::shared_ptr<PermissionRequest> RequestPermission() override;

 private:
  NotificationService& _inner;
  ServiceLog& _log;
};

// Refusals are logged as well as grants, one entry for each question asked.
class LoggedPermissionQuery : public PermissionQuery {
 public:
  LoggedPermissionQuery(PermissionQuery& inner, ServiceLog& log) : _inner(inner), _log(log) {}
  bool HasUserAuthorizedPermission(const std::string& permission) override;

 private:
  PermissionQuery& _inner;
  ServiceLog& _log;
};

// The references handed out are the inner bridge's own, neither translated nor counted here. The
// caller still has to give them back through Release.
class LoggedAndroidBridge : public AndroidBridge {
 public:
  LoggedAndroidBridge(AndroidBridge& inner, ServiceLog& log) : _inner(inner), _log(log) {}
  // Forwarded without an entry, so the log does not show that the name was asked for.
  std::string PlayerActivityClassName() const override { return _inner.PlayerActivityClassName(); }
  JavaRef FindClass(const std::string& className) override;
  JavaRef GetStaticObjectField(JavaRef javaClass, const std::string& field) override;
  JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) override;
  std::optional<std::string> CallString(JavaRef object, const std::string& method,
                                        const std::vector<JavaArg>& args) override;
  bool Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) override;
  void Release(JavaRef object) override;

 private:
  AndroidBridge& _inner;
  ServiceLog& _log;
};

// A pending sign-in keeps using the log, which therefore has to stay alive until the last answer
// has come.
class LoggedGameServices : public GameServicesClient {
 public:
  LoggedGameServices(GameServicesClient& inner, ServiceLog& log) : _inner(inner), _log(log) {}
  // Also forwarded without an entry: the log shows requests to sign in, not checks of the state.
  bool IsAuthenticated() const override { return _inner.IsAuthenticated(); }
  void Authenticate(SignInMode mode, std::function<void(SignInStatus)> callback) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> callback) override;
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> callback) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;

 private:
  GameServicesClient& _inner;
  ServiceLog& _log;
};

}  // namespace vornix
