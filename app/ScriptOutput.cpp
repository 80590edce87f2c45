#include "app/ScriptOutput.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/PlayerFolders.h"

namespace vornix {
namespace {

// The names the store and the lock use in the data folder.
bool IsStoreName(const std::string& name) {
  return name.rfind("preferences.sqlite", 0) == 0 || name == "vornix.lock";
}

std::optional<struct stat> StatOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The target sits in the data folder (reached by any path) under one of the store's names.
bool IsStorePlace(const std::filesystem::path& target, const std::filesystem::path& dataDir) {
  const auto folder = StatOf(dataDir);
  const auto parent = StatOf(target.has_parent_path() ? target.parent_path() : ".");
  return folder && parent && IsSameFile(*folder, *parent) && IsStoreName(target.filename().string());
}

// The file is one of the store's files under another name (a hard link).
bool IsStoreFile(const struct stat& file, const std::filesystem::path& dataDir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsStoreName(it->path().filename().string())) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0 && IsSameFile(info, file)) return true;
  }
  return false;
}

}  // namespace

std::string OutputFileProblem(const std::filesystem::path& target, const std::filesystem::path& dataDir) {
  if (std::string problem = PathLengthProblem(target.string(), PATH_MAX - 1); !problem.empty())
    return problem;
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::string("cannot be looked at (") + std::strerror(errno) + ")";
  } else if (S_ISLNK(info.st_mode)) {
    return "is a symbolic link";
  } else if (!S_ISREG(info.st_mode)) {
    return S_ISDIR(info.st_mode) ? "is a folder" : "is not a plain file";
  } else if (IsStoreFile(info, dataDir)) {
    return "is one of the saved game's own files";
  }
  if (IsStorePlace(target, dataDir)) return "is one of the saved game's own files";
  return {};
}

}  // namespace vornix
