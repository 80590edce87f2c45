#pragma once
// What start-up finds in the saved game before the game reads it: whether it was
// written with this key material, and entries that no longer read back.
#include <filesystem>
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

// A damaged all-time statistics row is reported, with a copy of the file kept.
void ReportDamagedStatistics(SqlitePreferencesStore& store, const SpinStatistics& statistics);

}  // namespace vornix
