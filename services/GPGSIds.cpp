/*
 * Fills the static ids from the settings and lists them back, both by walking one table of names
 * and addresses. The key read from the settings and the name reported are thus the same text.
 * Until Load has run, the ids are empty.
 */
#include "services/GPGSIds.h"

namespace vornix {
namespace {

struct Entry {
  const char* name;
  std::string* id;
};

// The row order is the order All() returns, and an id without a row here is neither loaded nor
// listed.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"achievement_quintuplets", &GPGSIds::achievement_quintuplets},
      {"leaderboard_total_wins", &GPGSIds::leaderboard_total_wins},
      {"achievement_triple_2bar", &GPGSIds::achievement_triple_2bar},
      {"achievement_triplets", &GPGSIds::achievement_triplets},
      {"achievement_triple_7", &GPGSIds::achievement_triple_7},
      {"achievement_sextuplets", &GPGSIds::achievement_sextuplets},
      {"achievement_triple_1bar", &GPGSIds::achievement_triple_1bar},
      {"achievement_quadruplets", &GPGSIds::achievement_quadruplets},
      {"achievement_super_triple", &GPGSIds::achievement_super_triple},
      {"achievement_twins", &GPGSIds::achievement_twins},
      {"achievement_triple_3bar", &GPGSIds::achievement_triple_3bar},
  };
  return entries;
}

}  // namespace

void GPGSIds::Load(const nlohmann::json& settings) {
  const auto section = settings.is_object() ? settings.value("gameServices", nlohmann::json::object())
                                            : nlohmann::json::object();
  for (const auto& [name, id] : Entries()) {
    // A section that is not an object counts as having no entries, so every id is cleared rather
    // than keeping its earlier value.
    auto found = section.is_object() ? section.find(name) : section.end();
    *id = found != section.end() && found->is_string() ? found->get<std::string>() : std::string();
  }
}

std::vector<std::pair<std::string, std::string>> GPGSIds::All() {
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& [name, id] : Entries()) all.emplace_back(name, *id);
  return all;
}

}  // namespace vornix
