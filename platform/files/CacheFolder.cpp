#include "platform/files/CacheFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/PlayerFolders.h"

namespace vornix {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// An open file or folder, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  bool IsOpen() const { return _fd >= 0; }
  int fd() const { return _fd; }
  bool Close() {
    const int fd = _fd;
    _fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int _fd;
};

// The folder itself, never reached through a symbolic link in its own place; every
// file is opened relative to it, and never through a link either.
int OpenFolder(const std::filesystem::path& root) {
  return root.empty() ? -1 : ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

CacheFolder::CacheFolder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path CacheFolder::DefaultRoot(const std::string& dataDirOption) {
  if (!dataDirOption.empty()) return std::filesystem::path(dataDirOption) / "cache";
  return GameCacheFolder().value_or(std::filesystem::path());
}

bool CacheFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

std::optional<std::filesystem::path> CacheFolder::PathOf(std::string_view name) const {
  if (!IsPlainName(name) || _root.empty()) return std::nullopt;
  return _root / std::string(name);
}

bool CacheFolder::Exists(std::string_view name) const {
  if (!PathOf(name)) return false;
  const Descriptor folder(OpenFolder(_root));
  struct stat info {};
  return folder.IsOpen() &&
         ::fstatat(folder.fd(), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

std::optional<std::vector<std::uint8_t>> CacheFolder::Read(std::string_view name,
                                                           std::size_t maxBytes) const {
  if (!PathOf(name)) return std::nullopt;
  const Descriptor folder(OpenFolder(_root));
  if (!folder.IsOpen()) return std::nullopt;
  // Non-blocking, so that a FIFO planted under the name returns at once.
  const Descriptor file(::openat(folder.fd(), std::string(name).c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > maxBytes)
    return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // shrank while read, or failed
    done += std::size_t(n);
  }
  return bytes;
}

bool CacheFolder::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  if (!PathOf(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(_root, ec);
  const Descriptor folder(OpenFolder(_root));
  if (!folder.IsOpen()) return false;
  // A half-written file must never be read as the picture: write aside, then rename.
  // The rename replaces whatever entry has the name, a link included, never its target.
  const std::string target(name);
  const std::string partial = target + ".partial-" + std::to_string(::getpid());
  ::unlinkat(folder.fd(), partial.c_str(), 0);  // left by a killed run of the same id
  Descriptor file(
      ::openat(folder.fd(), partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.IsOpen()) return false;
  const bool written = WriteAll(file.fd(), bytes);
  if (!file.Close() || !written ||
      ::renameat(folder.fd(), partial.c_str(), folder.fd(), target.c_str()) != 0) {
    ::unlinkat(folder.fd(), partial.c_str(), 0);
    return false;
  }
  return true;
}

void CacheFolder::Remove(std::string_view name) const {
  if (!PathOf(name)) return;
  const Descriptor folder(OpenFolder(_root));
  if (folder.IsOpen()) ::unlinkat(folder.fd(), std::string(name).c_str(), 0);
}

}  // namespace vornix
