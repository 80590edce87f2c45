#pragma once
// What start-up finds in the saved game before the game reads it: whether it was
// written with this key material, and entries that no longer read back.
#include <filesystem>
#include <functional>
#include <string>

namespace vornix {

class SecurityPlayerPrefs;
class SqlitePreferencesStore;
class SpinStatistics;

// The player-facing reason when the key material differs from the saved game's.
inline constexpr const char* kOtherKeyNotice = "Saved progress was written with other settings; it is kept";

// With `prefs` reading `store`, before any table is attached:
// - key material that differs from the one recorded with the file (or, in a file
//   from before the check was recorded, under which none of the game's start-up
//   entries decodes) leaves the file untouched for the run, and the game starts
//   fresh in memory; otherwise the check is recorded with the first commit;
// - entries that do not decode (and a negative credit) are reported, a copy of the
//   file is kept beside it, and they are dropped, so they read as their defaults.
void CheckSavedGame(SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs,
                    const std::filesystem::path& file);

// True when `prefs` holds the key material the store's entries were written with: the
// recorded check matches, or (in a file from before the check) some start-up entry
// decodes, or there are no entries.
bool IsWrittenWithThisKey(const SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs);

// A save file brought in from outside (the browser page's "Load save"), opened in its
// own folder as start-up opens the saved game (where a damaged file is moved aside
// as there, so give it a folder of its own). Empty when the game would read all of
// it with the key material of `prefs`; otherwise why it is refused, for the player
// ("it is damaged, or not a Vornix save").
std::string CheckSaveToBringIn(const std::filesystem::path& file, const SecurityPlayerPrefs& prefs);

// Puts a save file brought in from outside in the place of the saved game `storeFile`.
// A file CheckSaveToBringIn refuses leaves everything as it is; otherwise `stopGame`
// ends the running game (which saves what it has; `prefs` is read only before) and
// the file takes the saved game's place. Empty when it did; otherwise the message for
// the player.
std::string BringInSave(const std::filesystem::path& candidate, const std::filesystem::path& storeFile,
                        const SecurityPlayerPrefs& prefs, const std::function<void()>& stopGame);

// A damaged all-time statistics row is reported, with a copy of the file kept.
void ReportDamagedStatistics(SqlitePreferencesStore& store, const SpinStatistics& statistics);

}  // namespace vornix
