#pragma once
// The bridge to Android objects: look up a class, read a static field, create an
// object, call methods. Every object handed out must be released.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vornix {

// An Android object (or class) held by the bridge; id 0 holds nothing.
struct JavaRef {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaRef&) const = default;
};

using JavaArg = std::variant<std::int64_t, std::string, JavaRef>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // The engine's player activity class, whose static "currentActivity" is the
  // running activity.
  virtual std::string PlayerActivityClassName() const = 0;

  // An empty reference or nothing when the step fails.
  virtual JavaRef FindClass(const std::string& className) = 0;
  virtual JavaRef GetStaticObjectField(JavaRef javaClass, const std::string& field) = 0;
  virtual JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) = 0;
  virtual std::optional<std::string> CallString(JavaRef object, const std::string& method,
                                                const std::vector<JavaArg>& args) = 0;
  // A call whose result is not needed; false when it failed.
  virtual bool Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) = 0;
  virtual void Release(JavaRef object) = 0;
};

// Android names the settings shortcut uses.
namespace android {
inline constexpr const char* INTENT_CLASS = "android.content.Intent";
inline constexpr const char* ACTION_APP_NOTIFICATION_SETTINGS = "android.settings.APP_NOTIFICATION_SETTINGS";
inline constexpr const char* EXTRA_APP_PACKAGE = "android.provider.extra.APP_PACKAGE";
inline constexpr std::int64_t FLAG_ACTIVITY_NEW_TASK = 268435456;
}  // namespace android

}  // namespace vornix
