#pragma once
// The player's own folders and the checks on a path named from outside. The folders
// come from the XDG variables when they hold an absolute path, else from the home
// folder: HOME, or without it the password database. With neither there is no folder
// to pick, and a shared temporary folder is never used instead.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vornix {

// HOME when it is an absolute path, else the user's home in the password database.
std::optional<std::filesystem::path> HomeFolder();

// $XDG_DATA_HOME/vornix, else ~/.local/share/vornix: the saved game's folder.
std::optional<std::filesystem::path> GameDataFolder();
// $XDG_CACHE_HOME/vornix, else ~/.cache/vornix: downloaded pictures.
std::optional<std::filesystem::path> GameCacheFolder();

// Room kept below the system's path limit for the names the game puts in a folder.
inline constexpr std::size_t kFolderNameRoom = 256;

// Why a path cannot be used (a part longer than a file name may be, the whole longer
// than `maxBytes` or than the system takes, a NUL byte), or empty when it can.
std::string PathLengthProblem(const std::string& path, std::size_t maxBytes);
// For a folder the game writes its files in: its length leaves room for their names.
std::string FolderLengthProblem(const std::string& path);

}  // namespace vornix
