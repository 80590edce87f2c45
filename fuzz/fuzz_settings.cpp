// A settings override on any bytes, merged over the shipped settings: the result keeps
// every shipped key's type.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Settings.h"

namespace {

// Parsed once and shared by every input, so it stays const and each run merges into its own copy.
const nlohmann::json& Shipped() {
  static const nlohmann::json shipped = nlohmann::json::parse(R"({
    "preferences": {"keySaltPhrase": "abc", "cipherPhrase": "def", "derivationSalt": "0011223344556677"},
    "crossPromotion": {"baseUrl": "", "timeoutSeconds": 10, "maxRedirects": 3},
    "flags": [1, 2], "on": true})");
  return shipped;
}

// Walks the shipped keys only, so extra keys in the merged result are ignored. Objects are
// followed down, while an array only has to remain an array: its elements are not compared.
bool KeepsTypes(const nlohmann::json& shipped, const nlohmann::json& merged) {
  for (const auto& [key, value] : shipped.items()) {
    const auto found = merged.find(key);
    if (found == merged.end()) return false;
    // The JSON library gives integers and fractions different types, so a timeout of 10 replaced
    // by 2.5 still counts as kept.
    if (value.is_number() ? !found->is_number() : value.type() != found->type()) return false;
    if (value.is_object() && !KeepsTypes(value, *found)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Through a real file, as the game reads one.
  static const std::string file = "/tmp/vornix-fuzz-settings-" + std::to_string(getpid()) + ".json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto patch = vornix::ReadSettingsFile(file, error);
  // Bytes that give no settings end the run here, since there is nothing to merge.
  if (!patch) return 0;
  nlohmann::json merged = Shipped();
  std::vector<std::string> problems;
  vornix::MergeChecked(merged, Shipped(), *patch, file, problems);
  if (!KeepsTypes(Shipped(), merged)) __builtin_trap();
  (void)merged.dump();
  return 0;
}
