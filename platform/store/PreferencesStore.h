#pragma once

#include <string>
#include <string_view>

namespace vornix {

// Persistent text values under text names. A set is seen by the next get at
// once; the changes of one frame reach the disk together at CommitFrame.
class PreferencesStore {
 public:
  virtual ~PreferencesStore();

  virtual void SetString(std::string_view name, std::string_view value) = 0;
  // The empty text when the name is absent.
  virtual std::string GetString(std::string_view name) const = 0;
  virtual void DeleteKey(std::string_view name) = 0;
  virtual void DeleteAll() = 0;
  // Writes everything now.
  virtual void Save() = 0;
  // Called by the engine at the end of every frame.
  virtual void CommitFrame() = 0;
};

}  // namespace vornix
