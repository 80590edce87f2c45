#pragma once
// What the desktop window remembers between runs, in a file of its own in the data
// folder ("desktop.json"), apart from the game's saved state.
#include <filesystem>
#include <string>

#include "app/KeyPress.h"

namespace vornix {

class DesktopHost;

struct DesktopPreferences {
  bool fullscreen = false;
};

// A missing or unreadable file gives the defaults.
DesktopPreferences LoadDesktopPreferences(const std::filesystem::path& dataDir);
// Written whole through a temporary file and a rename; false with the reason.
bool SaveDesktopPreferences(const std::filesystem::path& dataDir, const DesktopPreferences& preferences,
                            std::string& error);

// Opens the window fullscreen when the preference says so, and binds F11 and
// Alt+Return to switch it, remembering the choice. `host` outlives the bindings.
void BindFullscreenKeys(DesktopHost& host, const std::filesystem::path& dataDir, KeyBindings& keys);

}  // namespace vornix
