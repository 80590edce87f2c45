/*
 * Picks the resource folder for this run and explains a failure in words fit for an error message.
 * The overload taking argv0 finds the executable and reads the environment, then the other one
 * tests folders with WhyNotResources.
 */
#include "app/ResourceDir.h"

#include <cstdlib>
#include <fstream>

#include "platform/files/PlayerFolders.h"

namespace vornix {
namespace fs = std::filesystem;
namespace {

// Empty when `dir` holds the built resources, else the reason it does not.
std::string WhyNotResources(const fs::path& dir) {
  if (std::string problem = FolderLengthProblem(dir.string()); !problem.empty()) return "it " + problem;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return "it does not exist";
  if (!fs::is_directory(dir, ec)) return "it is not a folder";
  if (!fs::is_directory(dir / "Images", ec)) return "it has no Images folder";
  // Opening alone proves little, so one byte is peeked: an empty file is refused too. The JSON
  // itself is not parsed here.
  std::ifstream settings(dir / "settings.json");
  if (!settings || settings.peek() == std::ifstream::traits_type::eof())
    return "its settings.json is missing or cannot be read";
  return {};
}

}  // namespace

std::optional<fs::path> FindResourceDir(const char* overrideDir, const fs::path& executable,
                                        std::string& error) {
  // A folder named explicitly is used or reported, with no fallback to the ones beside the
  // program.
  if (overrideDir && *overrideDir) {
    fs::path dir = overrideDir;
    if (auto why = WhyNotResources(dir); !why.empty()) {
      error = "the resource folder " + dir.string() + " named by VORNIX_RESOURCES cannot be used: " + why;
      return std::nullopt;
    }
    return dir;
  }
  // Drops the file name and its folder: /opt/v/bin/vornix gives /opt/v, then /opt/v/share/vornix
  // is tried before /opt/v/resources.
  const fs::path prefix = executable.parent_path().parent_path();
  const fs::path candidates[] = {prefix / "share" / "vornix", prefix / "resources"};
  for (const auto& dir : candidates)
    if (WhyNotResources(dir).empty()) return dir;
  error = "found no game resources beside the program (looked in " + candidates[0].string() + " and " +
          candidates[1].string() + "); set VORNIX_RESOURCES to the folder that holds them";
  return std::nullopt;
}

std::optional<fs::path> FindResourceDir(const char* argv0, std::string& error) {
  std::error_code ec;
  // On Linux this link leads to the running binary whatever argv0 says; argv0 serves only when it
  // cannot be resolved.
  fs::path executable = fs::canonical("/proc/self/exe", ec);
  if (ec) executable = fs::weakly_canonical(fs::absolute(argv0 ? argv0 : ""), ec);
  return FindResourceDir(std::getenv("VORNIX_RESOURCES"), executable, error);
}

}  // namespace vornix
