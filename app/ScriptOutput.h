#pragma once
// Where a script's `dump` or `screenshot` may write: a new name, or a plain file that
// is none of the saved game's own files. A link, a device, a FIFO or a folder under
// the name is refused, as is the store, its journals and the data folder's lock, so a
// script can never overwrite the player's progress or write through a planted link.
#include <filesystem>
#include <string>

namespace vornix {

// Empty when `target` may be written, else why not ("is a symbolic link", ...).
std::string OutputFileProblem(const std::filesystem::path& target, const std::filesystem::path& dataDir);

}  // namespace vornix
