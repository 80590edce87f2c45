#pragma once
// The game's debug log. Log() exists only in builds that define ENABLE_LOG (the CMake
// option VORNIX_ENABLE_LOG); elsewhere calls to it compile to nothing.
#include <string_view>

namespace vornix {

class Logger {
 public:
  static constexpr const char* ENABLE_LOGS = "ENABLE_LOG";

#ifdef ENABLE_LOG
  static void Log(std::string_view message);
  static void Log(std::string_view message, std::string_view context);
#else
  static void Log(std::string_view) {}
  static void Log(std::string_view, std::string_view) {}
#endif

  // The engine's development-build flag.
  static bool isDebugBuild();
};

// The engine's error log, written in every build.
void LogError(std::string_view message);

}  // namespace vornix
