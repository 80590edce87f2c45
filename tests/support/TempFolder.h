#pragma once
// A fresh folder of its own under the system's temporary folder, so that tests of
// two build trees running at once never share one.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vornix::test {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
  return pattern;
}

}  // namespace vornix::test
