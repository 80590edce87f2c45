#pragma once
// Shared helpers of the game's services.
#include <string>

namespace vornix {

class AndroidBridge;

class Utilities {
 public:
  // The engine's player activity class on Android; set when a bridge is configured.
  static inline std::string mainActivityClassName;

  // The bridge the helpers use; nullptr leaves them without effect.
  static void Configure(AndroidBridge* bridge);

  // Opens the system's notification settings of this app. A failing step ends it
  // there; every handle taken is released either way.
  static void OpenNotificationSettings();

 private:
  static inline AndroidBridge* _bridge = nullptr;
};

}  // namespace vornix
