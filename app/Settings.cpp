/*
 * Reads the settings files and lays the overrides over the shipped values. LoadSettings reads the
 * shipped file first, since its values are both the starting point and the type reference for what
 * follows. The data folder's file and then the --settings file are merged into the same result, so
 * the later one wins where both set a key. Failures become lines in the problem list and loading
 * goes on with what it has.
 */
#include "app/Settings.h"

#include "app/BoundedFile.h"

namespace vornix {
namespace {

using nlohmann::json;

const char* TypeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "true or false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    default:
      return "not a value";
  }
}

bool SameKind(const json& a, const json& b) {
  return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// Recurses through the patch and the shipped values side by side, changing `settings` in place.
// `shipped` is null below a key the shipped settings lack, so nothing under such a key is
// type-checked.
void Merge(json& settings, const json* shipped, const json& patch, const std::string& file,
           const std::string& path, std::vector<std::string>& problems) {
  for (const auto& [key, value] : patch.items()) {
    const std::string keyPath = path + "/" + key;
    const json* shippedValue = nullptr;
    if (shipped && shipped->is_object())
      if (auto found = shipped->find(key); found != shipped->end()) shippedValue = &*found;
    // A null for a shipped number or object stops here too, so an override cannot delete such a
    // key.
    if (shippedValue && !SameKind(*shippedValue, value)) {
      problems.push_back(file + ": \"" + keyPath.substr(1) + "\" must be " + TypeName(*shippedValue) +
                         ", not " + TypeName(value) + "; the shipped value is used");
      continue;
    }
    if (value.is_null()) {
      settings.erase(key);
    } else if (value.is_object()) {
      json& target = settings[key];
      // A missing key starts as null and a scalar may stand here; either becomes an empty object,
      // so that nulls nested in the patch are dropped rather than copied in.
      if (!target.is_object()) target = json::object();
      Merge(target, shippedValue, value, file, keyPath, problems);
    } else {
      settings[key] = value;
    }
  }
}

}  // namespace

std::optional<json> ReadSettingsFile(const std::filesystem::path& file, std::string& error, Links links) {
  const std::optional<std::string> text = ReadBoundedFile(file, kMaxSettingsBytes, error, links);
  if (!text) return std::nullopt;
  bool isTooDeep = false;
  // The callback sees every value start; deeper ones are dropped and the file refused.
  json parsed = json::parse(
      *text,
      [&isTooDeep](int depth, json::parse_event_t, json&) {
        if (depth > kMaxSettingsDepth) isTooDeep = true;
        return !isTooDeep;
      },
      false);
  // Tested before the discarded result, because dropping values can leave that too and the reason
  // would then read "is not JSON".
  if (isTooDeep) {
    error = "is nested deeper than " + std::to_string(kMaxSettingsDepth) + " levels";
    return std::nullopt;
  }
  if (parsed.is_discarded()) {
    error = "is not JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  return parsed;
}

void MergeChecked(json& settings, const json& shipped, const json& patch, const std::string& file,
                  std::vector<std::string>& problems) {
  if (!settings.is_object()) settings = json::object();
  Merge(settings, &shipped, patch, file, "", problems);
}

LoadedSettings LoadSettings(const std::filesystem::path& resourceDir, const std::filesystem::path& dataDir,
                            const std::string& settingsOption) {
  LoadedSettings loaded;
  std::string error;
  const auto shippedFile = resourceDir / "settings.json";
  // If this fails, `shipped` stays an empty object and the overrides are merged with no types to
  // check against.
  if (auto shipped = ReadSettingsFile(shippedFile, error))
    loaded.shipped = std::move(*shipped);
  else
    loaded.problems.push_back(shippedFile.string() + " " + error + "; the game runs without its settings");
  loaded.merged = loaded.shipped;
  std::string overrides;

  const auto userFile = dataDir / "settings.json";
  std::error_code ec;
  // Looks at the link itself, so a dangling link counts as present and is tried below instead of
  // being passed over silently.
  const bool hasUserFile = std::filesystem::exists(std::filesystem::symlink_status(userFile, ec));
  for (const auto& file :
       {hasUserFile ? userFile : std::filesystem::path(), std::filesystem::path(settingsOption)}) {
    if (file.empty()) continue;
    if (auto patch = ReadSettingsFile(file, error, file == userFile ? Links::Refused : Links::Followed)) {
      MergeChecked(loaded.merged, loaded.shipped, *patch, file.string(), loaded.problems);
      overrides += (overrides.empty() ? "" : " or ") + file.string();
    } else {
      loaded.problems.push_back(file.string() + " " + error + "; the shipped settings are used instead");
    }
  }
  loaded.source = overrides.empty() ? shippedFile.string() : overrides;
  return loaded;
}

}  // namespace vornix
