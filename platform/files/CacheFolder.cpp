#include "platform/files/CacheFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace vornix {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

}  // namespace

CacheFolder::CacheFolder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path CacheFolder::DefaultRoot(const std::string& dataDirOption) {
  if (!dataDirOption.empty()) return std::filesystem::path(dataDirOption) / "cache";
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "vornix";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "vornix";
  return std::filesystem::temp_directory_path() / "vornix-cache";
}

bool CacheFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

std::optional<std::filesystem::path> CacheFolder::PathOf(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  return _root / std::string(name);
}

bool CacheFolder::Exists(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<std::uint8_t>> CacheFolder::Read(std::string_view name,
                                                           std::size_t maxBytes) const {
  const auto path = PathOf(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return std::nullopt;
  return bytes;
}

bool CacheFolder::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  const auto path = PathOf(name);
  if (!path) return false;
  std::error_code ec;
  std::filesystem::create_directories(_root, ec);
  // A half-written file must never be read as the picture: write aside, then rename.
  auto partial = *path;
  partial += ".partial-" + std::to_string(::getpid());
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, *path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

void CacheFolder::Remove(std::string_view name) const {
  if (const auto path = PathOf(name)) {
    std::error_code ec;
    std::filesystem::remove(*path, ec);
  }
}

}  // namespace vornix
