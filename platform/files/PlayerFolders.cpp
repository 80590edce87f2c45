/*
 * Picks the player's data and cache folders from the environment or the password database, and
 * explains why a path is unusable. Each candidate folder passes AbsoluteOrNothing, which relies on
 * PathLengthProblem, so a relative or overlong value counts as absent and the next source is
 * tried. Nothing here creates a folder or checks that it exists.
 */
#include "platform/files/PlayerFolders.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vornix {
namespace {

// The first-character test also turns away an empty string. PATH_MAX counts the closing NUL, hence
// the one byte less.
std::optional<std::filesystem::path> AbsoluteOrNothing(const char* text) {
  if (!text || *text != '/' || !PathLengthProblem(text, PATH_MAX - 1).empty()) return std::nullopt;
  return std::filesystem::path(text);
}

// $variable when it is an absolute path, else the home folder / `underHome`.
std::optional<std::filesystem::path> PlayerFolder(const char* variable,
                                                  const std::filesystem::path& underHome) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg)
    if (auto folder = AbsoluteOrNothing(xdg)) return *folder;
  if (auto home = HomeFolder()) return *home / underHome;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> HomeFolder() {
  if (auto home = AbsoluteOrNothing(std::getenv("HOME"))) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit, so a buffer size is chosen here.
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry; only a null `found` shows that.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  // pw_dir points into `buffer`, so it is copied into a path before the buffer goes.
  return AbsoluteOrNothing(found->pw_dir);
}

std::optional<std::filesystem::path> GameDataFolder() {
  auto folder = PlayerFolder("XDG_DATA_HOME", ".local/share");
  return folder ? std::optional(*folder / "vornix") : std::nullopt;
}

std::optional<std::filesystem::path> GameCacheFolder() {
  auto folder = PlayerFolder("XDG_CACHE_HOME", ".cache");
  return folder ? std::optional(*folder / "vornix") : std::nullopt;
}

std::string PathLengthProblem(const std::string& path, std::size_t maxBytes) {
  if (path.find('\0') != std::string::npos) return "holds a NUL byte";
  if (path.size() > maxBytes || path.size() >= PATH_MAX)
    return "is " + std::to_string(path.size()) + " bytes long, more than the " +
           std::to_string(std::min<std::size_t>(maxBytes, PATH_MAX - 1)) + " a path may have here";
  std::size_t start = 0;
  // Checks the parts between slashes: "/a/b" has parts starting at 0 (empty), 1 and 3. The last
  // part ends at the path's size, which moves `start` past it and ends the loop.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash - start > NAME_MAX)
      return "has a part of " + std::to_string(slash - start) + " bytes, more than the " +
             std::to_string(NAME_MAX) + " a file name may have";
    start = slash + 1;
  }
  return {};
}

std::string FolderLengthProblem(const std::string& path) {
  // With Linux's PATH_MAX of 4096 this allows 4096 - 1 - 256 = 3839 bytes.
  return PathLengthProblem(path, PATH_MAX - 1 - kFolderNameRoom);
}

}  // namespace vornix
