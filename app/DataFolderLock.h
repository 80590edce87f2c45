#pragma once
// One game per data folder: an advisory lock on a file in the folder, held while the
// program runs. The system drops it when the process ends in any way, so a killed
// game leaves no stale lock behind.
#include <chrono>
#include <filesystem>
#include <string>

namespace vornix {

class DataFolderLock {
 public:
  enum class Result { Locked, HeldByAnother, Unavailable };

  // Takes the lock on "<folder>/vornix.lock", waiting up to `wait` for a holder to
  // let go (the notification agent holds it for a moment).
  explicit DataFolderLock(const std::filesystem::path& folder,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Unavailable: the lock file cannot be made or locked (the folder is not writable,
  // a folder, link or FIFO in its place): the game must then not write the folder,
  // since a second copy could not see it running.
  Result result() const { return _result; }
  const std::string& error() const { return _error; }

 private:
  int _fd = -1;
  Result _result = Result::Unavailable;
  std::string _error;
};

}  // namespace vornix
