/*
 * Opens the file first and then judges it through the open descriptor, so the type and size
 * checked belong to the very file that is read, even if the path changes meanwhile. On success the
 * text is returned, empty for an empty file, and the error is left untouched.
 */
#include "app/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vornix {
namespace {

// Uses a larger unit only when it divides evenly, so the limit is never rounded: 4194304 gives "4
// MB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error, Links links) {
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                          (links == Links::Refused ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
    error = links == Links::Refused && errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = "is larger than " + SizeText(maxBytes);
  } else {
    text.emplace();
    char buffer[65536];
    // Read one byte past the limit, in case the file grows while it is read.
    while (text->size() <= maxBytes) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal interrupted the read before any data came, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        text.reset();
        break;
      }
      if (n == 0) break;
      text->append(buffer, static_cast<std::size_t>(n));
    }
    // With a limit of 100, a file of 100 bytes passes; one that has grown to 101 is refused.
    if (text && text->size() > maxBytes) {
      error = "is larger than " + SizeText(maxBytes);
      text.reset();
    }
  }
  ::close(fd);
  return text;
}

}  // namespace vornix
