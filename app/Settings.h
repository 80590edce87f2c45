#pragma once
// The account settings: the shipped settings.json, overridden by the player's file in
// the data folder and then by --settings, each override checked against the shipped
// values' types.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BoundedFile.h"

namespace vornix {

inline constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;
inline constexpr int kMaxSettingsDepth = 32;

struct LoadedSettings {
  nlohmann::json shipped = nlohmann::json::object();  // as the game ships them
  nlohmann::json merged = nlohmann::json::object();   // what the game uses
  std::vector<std::string> problems;                  // one line each: file, key, what was done
  // Where a value out of range came from, for messages: the files read over the
  // shipped one ("a.json or b.json"), else the shipped file.
  std::string source;
};

// One settings file: a JSON object of at most kMaxSettingsBytes and kMaxSettingsDepth
// levels; otherwise nothing, with the reason in `error`.
std::optional<nlohmann::json> ReadSettingsFile(const std::filesystem::path& file, std::string& error,
                                               Links links = Links::Followed);

// Applies `patch` to `settings` as a JSON merge patch, except that a value whose key
// the shipped settings have must have the shipped value's type (numbers of any kind
// count as one type): otherwise it is left out, the value before it stays, and a line
// naming `file` and the key is added to `problems`. Keys the shipped settings do not
// have are taken as they are.
void MergeChecked(nlohmann::json& settings, const nlohmann::json& shipped, const nlohmann::json& patch,
                  const std::string& file, std::vector<std::string>& problems);

// The shipped settings from the resource folder, then the data folder's settings.json
// (when present) and the --settings file.
LoadedSettings LoadSettings(const std::filesystem::path& resourceDir, const std::filesystem::path& dataDir,
                            const std::string& settingsOption);

}  // namespace vornix
