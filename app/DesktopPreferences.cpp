/*
 * Stores the fullscreen choice as a small JSON file in the data folder and ties it to the window.
 * BindFullscreenKeys applies the stored choice once, then binds one toggle that flips the window
 * and saves the new state. Trouble with the file stops nothing: loading falls back to the
 * defaults, and a failed save is logged.
 */
#include "app/DesktopPreferences.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/BoundedFile.h"
#include "app/DesktopHost.h"
#include "services/Logger.h"

namespace vornix {
namespace {

constexpr const char* kFile = "desktop.json";
constexpr std::size_t kMaxBytes = 64 * 1024;

}  // namespace

DesktopPreferences LoadDesktopPreferences(const std::filesystem::path& dataDir) {
  DesktopPreferences preferences;
  std::string error;
  const auto text = ReadBoundedFile((dataDir / kFile).string(), kMaxBytes, error);
  if (!text) return preferences;
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  // With exceptions off, broken JSON parses to a discarded value, which is no object, so the
  // default stays.
  if (json.is_object())
    if (auto it = json.find("fullscreen"); it != json.end() && it->is_boolean())
      preferences.fullscreen = it->get<bool>();
  return preferences;
}

bool SaveDesktopPreferences(const std::filesystem::path& dataDir, const DesktopPreferences& preferences,
                            std::string& error) {
  const auto file = dataDir / kFile;
  const auto temporary = dataDir / (std::string(kFile) + ".new");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out << nlohmann::json{{"fullscreen", preferences.fullscreen}}.dump(2) << "\n";
      // Closing flushes the buffer, so a full disk shows in the stream's state below, before the
      // rename can replace the good file.
      out.close();
    }
    if (!out) {
      error = std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) error = ec.message();
  return !ec;
}

void BindFullscreenKeys(DesktopHost& host, const std::filesystem::path& dataDir, KeyBindings& keys) {
  if (LoadDesktopPreferences(dataDir).fullscreen) host.window().SetFullscreen(true);
  // The bindings outlive this call, so the folder is captured by value and the host by reference.
  const auto toggle = [&host, dataDir] {
    DesktopPreferences preferences;
    preferences.fullscreen = !host.window().IsFullscreen();
    host.window().SetFullscreen(preferences.fullscreen);
    std::string error;
    if (!SaveDesktopPreferences(dataDir, preferences, error))
      LogError("cannot remember fullscreen in " + (dataDir / kFile).string() + " (" + error + ")");
  };
  keys.actions["F11"] = toggle;
  keys.actions["Alt+Return"] = toggle;
}

}  // namespace vornix
