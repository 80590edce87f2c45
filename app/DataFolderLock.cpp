/*
 * Holds an exclusive flock on a file in the data folder for as long as the object lives. The
 * constructor does all the work and leaves its outcome in _result and _error; _fd stays open only
 * when the lock was won.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace vornix {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
  std::error_code ec;
  // The error code is not checked, since a folder that could not be made shows up as a failed open
  // below.
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / "vornix.lock";
  // Non-blocking, so that a FIFO in its place cannot hold the start.
  _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (_fd < 0) {
    _error = "cannot make " + file.string() + " (" + std::strerror(errno) + ")";
    return;
  }
  // Only a plain file locks the folder for every copy alike.
  struct stat info {};
  if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    _error = "cannot lock " + file.string() + " (it is not a plain file)";
    ::close(_fd);
    // Keeps the destructor from closing the same number again.
    _fd = -1;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  int code = 0;
  for (;;) {
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
      _result = Result::Locked;
      return;
    }
    // Saved at once, before later calls can change errno.
    code = errno;
    // Only a lock held elsewhere is worth waiting for. The deadline is checked after the try, so a
    // wait of zero still tries once.
    if (code != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  _result = code == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
  _error = code == EWOULDBLOCK ? "another copy of the game is using the data folder " + folder.string()
                               : "cannot lock " + file.string() + " (" + std::strerror(code) + ")";
  ::close(_fd);
  _fd = -1;
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the file itself stays.
  if (_fd >= 0) ::close(_fd);
}

}  // namespace vornix
