/*
 * Starts the system's notification settings from the player's current activity, building the
 * intent step by step through the Android bridge. Configure has to run first, because it stores
 * both the bridge and the class name from which the activity is looked up.
 */
#include "services/Utilities.h"

#include "platform/android/AndroidBridge.h"

namespace vornix {
namespace {

// The class, activity and intent the shortcut takes, released in that order when it
// ends, whichever step it ends at.
struct Taken {
  AndroidBridge& bridge;
  JavaRef playerClass, activity, intent;
  ~Taken() {
    for (JavaRef ref : {playerClass, activity, intent})
      if (ref) bridge.Release(ref);
  }
};

}  // namespace

void Utilities::Configure(AndroidBridge* bridge) {
  _bridge = bridge;
  mainActivityClassName = bridge ? bridge->PlayerActivityClassName() : std::string();
}

void Utilities::OpenNotificationSettings() {
  if (!_bridge) return;
  AndroidBridge& bridge = *_bridge;
  // All handles start empty and the destructor skips empty ones, so each early return below
  // releases just what was taken until then.
  Taken taken{bridge, {}, {}, {}};
  taken.playerClass = bridge.FindClass(mainActivityClassName);
  if (!taken.playerClass) return;
  taken.activity = bridge.GetStaticObjectField(taken.playerClass, "currentActivity");
  if (!taken.activity) return;
  taken.intent = bridge.NewObject(android::INTENT_CLASS, {});
  if (!taken.intent) return;
  const auto packageName = bridge.CallString(taken.activity, "getPackageName", {});
  if (!packageName) return;
  const JavaRef intent = taken.intent;
  if (!bridge.Call(intent, "setAction", {std::string(android::ACTION_APP_NOTIFICATION_SETTINGS)})) return;
  if (!bridge.Call(intent, "setFlags", {android::FLAG_ACTIVITY_NEW_TASK})) return;
  // The settings screen learns from this extra which app's page to open.
  if (!bridge.Call(intent, "putExtra", {std::string(android::EXTRA_APP_PACKAGE), *packageName})) return;
  bridge.Call(taken.activity, "startActivity", {intent});
}

}  // namespace vornix
