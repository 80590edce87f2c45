// The protected store's decoding on any stored text: every getter gives a value or its
// default and nothing else happens.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/PreferencesStore.h"

namespace {

// Entries in memory, as the SQLite store would hand them over.
class MapStore : public vornix::PreferencesStore {
 public:
  void SetString(std::string_view name, std::string_view value) override {
    _entries[std::string(name)] = value;
  }
  std::string GetString(std::string_view name) const override {
    const auto found = _entries.find(std::string(name));
    return found == _entries.end() ? std::string() : found->second;
  }
  void DeleteKey(std::string_view name) override { _entries.erase(std::string(name)); }
  void DeleteAll() override { _entries.clear(); }
  void Save() override {}
  void CommitFrame() override {}

  std::map<std::string, std::string> _entries;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::SecurityPlayerPrefs;
  static MapStore store;
  static const vornix::Culture culture("en_US");
  static SecurityPlayerPrefs prefs = [] {
    SecurityPlayerPrefs made(
        &store,
        {"fuzzkeysaltphrase0000000000000000", "fuzzcipherphrase00000000000000000", {1, 2, 3, 4, 5, 6, 7, 8}},
        &culture);
    made.SetString("probe", "x");
    return made;
  }();
  // The first byte picks how the rest is stored: as it is, or encrypted without a digest.
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = store._entries.begin()->first;  // the entry of "probe"
  store._entries[name] = data[0] % 2 ? body : prefs.Encrypt(std::string_view(body));
  (void)prefs.GetInt("probe", 7);
  (void)prefs.GetLong("probe", 7);
  (void)prefs.GetFloat("probe", 7);
  const std::string text = prefs.GetString("probe", "default");
  if (text.empty()) __builtin_trap();  // an empty value reads as the default
  return 0;
}
