#pragma once
// The bridge on the desktop: a handful of stand-in Android objects, enough for the
// game's shortcut to the notification settings. Starting that settings page calls
// the handler the host gives (which opens the game's own permission screen).
#include <functional>
#include <map>
#include <string>

#include "platform/android/AndroidBridge.h"

namespace vornix {

class DesktopAndroidBridge : public AndroidBridge {
 public:
  static constexpr const char* kPlayerActivityClass = "vornix.desktop.PlayerActivity";

  DesktopAndroidBridge(std::string packageName, std::function<void()> openNotificationSettings);

  std::string PlayerActivityClassName() const override { return kPlayerActivityClass; }
  JavaRef FindClass(const std::string& className) override;
  JavaRef GetStaticObjectField(JavaRef javaClass, const std::string& field) override;
  JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) override;
  std::optional<std::string> CallString(JavaRef object, const std::string& method,
                                        const std::vector<JavaArg>& args) override;
  bool Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) override;
  void Release(JavaRef object) override;

  // References handed out and not yet released.
  std::size_t LiveCount() const { return _objects.size(); }

 private:
  enum class Kind { ActivityClass, Activity, Intent };
  struct Object {
    Kind kind;
    std::string action;
    std::int64_t flags = 0;
    std::map<std::string, std::string> extras;
  };
  JavaRef Add(Object object);
  Object* Get(JavaRef ref, Kind kind);

  std::string _packageName;
  std::function<void()> _openNotificationSettings;
  std::map<int, Object> _objects;
  int _next = 1;
};

}  // namespace vornix
