#pragma once
// Where the program's built resources are: Images/, Fonts/, Sounds/ and settings.json.
#include <filesystem>
#include <optional>
#include <string>

namespace vornix {

// The program stops with this code when it finds no usable resource folder.
constexpr int kExitNoResources = 3;

// `overrideDir` (the value of VORNIX_RESOURCES) when it is set and not empty; otherwise
// the folder beside `executable`: <prefix>/share/vornix in an installed tree,
// <build>/resources in a build tree. Nothing when that folder is missing or holds no
// readable resources; `error` then says which folder and why.
std::optional<std::filesystem::path> FindResourceDir(const char* overrideDir,
                                                     const std::filesystem::path& executable,
                                                     std::string& error);

// The same for this process: VORNIX_RESOURCES and the running program's own file.
std::optional<std::filesystem::path> FindResourceDir(const char* argv0, std::string& error);

}  // namespace vornix
