#pragma once
// The desktop's folder for files the game may lose at any time (downloaded
// pictures). Names come from outside, so only plain file names are used: letters,
// digits, ".", "-" and "_", at most 128 bytes, never "." or "..". Nothing can be
// read or written outside the folder, nothing is opened through a symbolic link (the
// folder's own place included), and only regular files are read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornix {

class CacheFolder {
 public:
  static constexpr std::size_t kMaxNameBytes = 128;

  explicit CacheFolder(std::filesystem::path root);

  // <data-dir>/cache when a data folder was given, else $XDG_CACHE_HOME/vornix,
  // else ~/.cache/vornix; empty, so nothing is cached, without a home folder.
  static std::filesystem::path DefaultRoot(const std::string& dataDirOption);
  static bool IsPlainName(std::string_view name);

  const std::filesystem::path& Root() const { return _root; }
  // The file's place, or nothing for a name that is not plain.
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

  bool Exists(std::string_view name) const;
  // The whole file, or nothing when it is missing, unreadable or over `maxBytes`.
  std::optional<std::vector<std::uint8_t>> Read(std::string_view name, std::size_t maxBytes) const;
  // Replaces the file whole (written beside it, then renamed); makes the folder.
  bool Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  void Remove(std::string_view name) const;

 private:
  std::filesystem::path _root;
};

}  // namespace vornix
