#pragma once
// Reading a file named from outside (a script, a settings file): only a regular file,
// never more than a given number of bytes, and a plain message when it is refused.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vornix {

// The whole file, or nullopt with `error` saying why ("is not a regular file",
// "is larger than 4 MB", the system's reason). A FIFO or a device is refused
// without reading from it, so /dev/zero or a pipe nobody writes to never hangs.
// A file of the data folder is never read through a link (`Links::Refused`): one
// planted there gives "is a symbolic link".
enum class Links { Followed, Refused };
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error, Links links = Links::Followed);

}  // namespace vornix
