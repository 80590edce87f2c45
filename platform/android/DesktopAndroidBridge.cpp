/*
 * Plays through the Android calls that open an app's notification settings. The activity class
 * leads to an activity, Call fills in an intent, and startActivity on the activity reads that
 * intent back to decide whether to run the host's handler. The objects live in one map, by id and
 * kind, until Release. Requests outside this sequence get an empty reference, nullopt or false.
 */
#include "platform/android/DesktopAndroidBridge.h"

namespace vornix {
namespace {

// Null for a missing argument as well as for one of another type, so callers can test and read
// through the same call.
const std::string* TextArg(const std::vector<JavaArg>& args, std::size_t index) {
  return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

}  // namespace

DesktopAndroidBridge::DesktopAndroidBridge(std::string packageName,
                                           std::function<void()> openNotificationSettings)
    : _packageName(std::move(packageName)), _openNotificationSettings(std::move(openNotificationSettings)) {}

// Ids count up from 1 and are not reused, so 0 stays the empty reference and a released id finds
// nothing.
JavaRef DesktopAndroidBridge::Add(Object object) {
  const int id = _next++;
  _objects.emplace(id, std::move(object));
  return JavaRef{id};
}

// The pointer goes into a map node, so it stays valid when other objects are added, until this one
// is released.
DesktopAndroidBridge::Object* DesktopAndroidBridge::Get(JavaRef ref, Kind kind) {
  auto found = _objects.find(ref.id);
  return found != _objects.end() && found->second.kind == kind ? &found->second : nullptr;
}

// A repeated lookup adds another object, and each reference needs its own Release.
JavaRef DesktopAndroidBridge::FindClass(const std::string& className) {
  if (className != kPlayerActivityClass) return {};
  return Add({Kind::ActivityClass});
}

JavaRef DesktopAndroidBridge::GetStaticObjectField(JavaRef javaClass, const std::string& field) {
  if (!Get(javaClass, Kind::ActivityClass) || field != "currentActivity") return {};
  return Add({Kind::Activity});
}

JavaRef DesktopAndroidBridge::NewObject(const std::string& className, const std::vector<JavaArg>& args) {
  if (className != android::INTENT_CLASS || !args.empty()) return {};
  return Add({Kind::Intent});
}

std::optional<std::string> DesktopAndroidBridge::CallString(JavaRef object, const std::string& method,
                                                            const std::vector<JavaArg>& args) {
  if (!Get(object, Kind::Activity) || method != "getPackageName" || !args.empty()) return std::nullopt;
  return _packageName;
}

bool DesktopAndroidBridge::Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) {
  // An intent is handled entirely in this block; an unknown method or wrong arguments return false
  // without changing it.
  if (Object* intent = Get(object, Kind::Intent)) {
    if (method == "setAction" && args.size() == 1 && TextArg(args, 0)) {
      intent->action = *TextArg(args, 0);
      return true;
    }
    if (method == "setFlags" && args.size() == 1 && std::holds_alternative<std::int64_t>(args[0])) {
      intent->flags = std::get<std::int64_t>(args[0]);
      return true;
    }
    if (method == "putExtra" && args.size() == 2 && TextArg(args, 0) && TextArg(args, 1)) {
      intent->extras[*TextArg(args, 0)] = *TextArg(args, 1);
      return true;
    }
    return false;
  }
  if (!Get(object, Kind::Activity) || method != "startActivity" || args.size() != 1) return false;
  const JavaRef* ref = std::get_if<JavaRef>(&args[0]);
  const Object* intent = ref ? Get(*ref, Kind::Intent) : nullptr;
  if (!intent) return false;
  // Only this game's own notification settings exist on the desktop.
  auto package = intent->extras.find(android::EXTRA_APP_PACKAGE);
  // The check for a missing package extra must come before package->second is read. An intent
  // naming another package is refused.
  if (intent->action != android::ACTION_APP_NOTIFICATION_SETTINGS || package == intent->extras.end() ||
      package->second != _packageName)
    return false;
  // The handler runs before Call returns; without one, the start still counts as successful.
  if (_openNotificationSettings) _openNotificationSettings();
  return true;
}

void DesktopAndroidBridge::Release(JavaRef object) {
  // An id that is not in the map, such as 0, changes nothing.
  _objects.erase(object.id);
}

}  // namespace vornix
