/*
 * Overlays the player comfort options from the settings on a set of fallback values. Each option
 * is judged alone, so a bad one keeps its fallback and adds a line to the problem list while the
 * others still apply. A missing section or option is not a problem and adds no line.
 */
#include "game/ComfortSettings.h"

#include "platform/text/Utf8.h"

namespace vornix {
namespace {

void ReadSwitch(const nlohmann::json& section, const std::string& name, bool& value,
                std::vector<std::string>& problems) {
  const auto it = section.find(name);
  if (it == section.end()) return;
  // Only a real JSON boolean is taken; 0, 1 or "true" in quotes is reported.
  if (it->is_boolean())
    value = it->get<bool>();
  else
    problems.push_back("comfort." + name + " must be true or false, not " + Printable(it->dump(), 40) +
                       "; the shipped value is used");
}

}  // namespace

ComfortSettings ReadComfortSettings(const nlohmann::json& settings, ComfortSettings fallback,
                                    std::vector<std::string>& problems) {
  ComfortSettings out = fallback;
  if (!settings.is_object() || !settings.contains("comfort")) return out;
  const nlohmann::json& section = settings["comfort"];
  if (!section.is_object()) {
    problems.emplace_back("comfort must be an object; the shipped values are used");
    return out;
  }
  if (auto minutes = section.find("realityCheckMinutes"); minutes != section.end()) {
    // A number written as 30.0 is stored as a fraction and so is refused, although its value is
    // whole.
    const bool isWhole = minutes->is_number_integer();
    // The -1 stands in for other kinds, on which get could throw.
    const auto value = isWhole ? minutes->get<std::int64_t>() : -1;
    // The range is checked in 64 bits before narrowing, since 4294967297 cut to a 32-bit int would
    // become 1.
    if (isWhole && value >= 0 && value <= ComfortSettings::kMaxRealityCheckMinutes)
      out.realityCheckMinutes = int(value);
    else
      problems.push_back("comfort.realityCheckMinutes must be a whole number of minutes from 0 (off) to " +
                         std::to_string(ComfortSettings::kMaxRealityCheckMinutes) + ", not " +
                         Printable(minutes->dump(), 40) + "; the shipped value is used");
  }
  ReadSwitch(section, "reducedMotion", out.reducedMotion, problems);
  ReadSwitch(section, "showSessionNet", out.showSessionNet, problems);
  ReadSwitch(section, "celebrateNetWinsOnly", out.celebrateNetWinsOnly, problems);
  return out;
}

}  // namespace vornix
