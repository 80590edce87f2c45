#pragma once
// The player's consent answer, kept by the house-ad network in a table of its own
// (ad_consent) in the game's SQLite file, apart from the game's preferences. When the
// file cannot be opened the answer lasts only as long as the process.
#include <filesystem>
#include <optional>

struct sqlite3;

namespace vornix {

class HouseConsentStore {
 public:
  explicit HouseConsentStore(const std::filesystem::path& file);
  ~HouseConsentStore();
  HouseConsentStore(const HouseConsentStore&) = delete;
  HouseConsentStore& operator=(const HouseConsentStore&) = delete;

  // True: consented, false: declined; nothing before the first answer.
  std::optional<bool> Answer() const { return _answer; }
  // False when the file could not be written (the answer still holds for this run).
  bool Save(bool consented);

 private:
  std::optional<bool> Read();

  sqlite3* _db = nullptr;
  std::optional<bool> _answer;
};

}  // namespace vornix
