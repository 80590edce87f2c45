#pragma once
// The command line of the vornix program.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Screen.h"

namespace vornix {

struct LaunchOptions {
  bool headless = false;
  std::string dataDir;           // empty: the XDG folders
  std::optional<Screen> device;  // --device WxH[@DPI]
  std::optional<SafeArea> safeArea;
  std::optional<std::uint64_t> seed;
  std::string now;  // --now, ISO 8601 UTC
  std::string locale;
  std::string language;
  std::string platform;                // android | ios
  std::string settings;                // --settings FILE
  std::string script;                  // --script FILE
  bool listNotifications = false;      // --notifications: print the pending schedule and exit
  bool deliverNotifications = false;   // --deliver-notifications: the notification agent
  std::string notificationPermission;  // granted | denied | ask; empty: the setting
  std::string ads;                     // --ads none | house; empty: house with the settings' fill
  bool reducedMotion = false;          // --reduced-motion; otherwise the setting decides
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 on a
// bad option, with one line naming it written to stderr), or nullopt to go on. The
// data folder of --data-dir is made when missing, except for --notifications, which
// only reads and refuses a folder that is not there.
std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& out);

// "1080x1920@480" and "0,0,1080,1820"; false when malformed.
bool ParseDevice(const std::string& text, Screen& out);
bool ParseSafeArea(const std::string& text, SafeArea& out);

}  // namespace vornix
