#include "app/SavedGameCheck.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "game/SecurityPlayerPrefs.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace vornix {
namespace {

// Every start of the game writes these (the bonus times and the launch count), and
// every spin the rest: a saved game written with this key has some of them intact.
constexpr std::string_view kStartUpKeys[] = {saved::OpenCount.name, saved::hourly.name, saved::daily.name,
                                             saved::video.name,     saved::Credit.name, saved::SpinCount.name,
                                             saved::Bet.name};

bool AnyStartUpEntryDecodes(const SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs) {
  for (const std::string_view key : kStartUpKeys) {
    const std::string stored = store.GetString(prefs.EntryName(key));
    if (!stored.empty() && prefs.Decode(stored)) return true;
  }
  return false;
}

std::vector<std::string> UnreadableEntries(const SqlitePreferencesStore& store,
                                           const SecurityPlayerPrefs& prefs) {
  std::vector<std::string> unreadable;
  store.ForEachEntry([&](std::string_view name, std::string_view value, bool isText) {
    if (!isText || !prefs.Decode(value)) unreadable.emplace_back(name);
  });
  return unreadable;
}

}  // namespace

bool IsWrittenWithThisKey(const SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs) {
  const std::optional<std::string> recorded = store.KeyCheck();
  return recorded ? *recorded == prefs.KeyCheck()
                  : !store.HasEntries() || AnyStartUpEntryDecodes(store, prefs);
}

void CheckSavedGame(SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs,
                    const std::filesystem::path& file) {
  const bool isOurs = IsWrittenWithThisKey(store, prefs);
  if (!isOurs) {
    store.LeaveFileUntouched(
        file.string() +
            ": the key settings (preferences.keySaltPhrase, cipherPhrase, derivationSalt) "
            "differ from the ones the saved game was written with; the file is kept "
            "untouched and progress is not being saved",
        kOtherKeyNotice);
    return;
  }
  if (!store.KeyCheck()) store.RecordKeyCheck(prefs.KeyCheck());

  std::vector<std::string> unreadable = UnreadableEntries(store, prefs);
  // No step of the game makes the credit negative: a negative one was put there.
  if (prefs.Get(saved::Credit) < 0) unreadable.push_back(prefs.EntryName(saved::Credit.name));
  if (unreadable.empty()) return;
  store.KeepCopyAside("holds " + std::to_string(unreadable.size()) +
                      (unreadable.size() == 1 ? " entry that does not" : " entries that do not") +
                      " read back (damaged, or written by another program), read as their defaults");
  for (const auto& name : unreadable) store.DeleteKey(name);
}

void ReportDamagedStatistics(SqlitePreferencesStore& store, const SpinStatistics& statistics) {
  if (!statistics.Damage().empty())
    store.KeepCopyAside("has damaged all-time spin statistics (" + statistics.Damage() +
                        "), which count on from zero");
}

std::string CheckSaveToBringIn(const std::filesystem::path& file, const SecurityPlayerPrefs& prefs) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "the file cannot be read";
  const SqlitePreferencesStore store(file, StoreJournal::Rollback);
  if (!store.IsPersistent() || !store.Problem().empty()) {
    std::cerr << "vornix: save file refused: " << store.Problem() << "\n";
    if (store.Problem().find("newer version of the game") != std::string::npos)
      return "it is from a newer version of the game";
    return "it is damaged, or not a Vornix save";
  }
  if (!store.HasEntries()) return "it holds no saved game";
  if (!IsWrittenWithThisKey(store, prefs)) return "it was written with other settings";
  if (!UnreadableEntries(store, prefs).empty()) return "it is damaged, or not a Vornix save";
  // No step of the game makes the credit negative: a negative one was put there.
  const auto credit = prefs.Decode(store.GetString(prefs.EntryName(saved::Credit.name)));
  if (credit && credit->starts_with('-')) return "it is damaged, or not a Vornix save";
  return {};
}

std::string BringInSave(const std::filesystem::path& candidate, const std::filesystem::path& storeFile,
                        const SecurityPlayerPrefs& prefs, const std::function<void()>& stopGame) {
  namespace fs = std::filesystem;
  if (const std::string why = CheckSaveToBringIn(candidate, prefs); !why.empty())
    return "Save not loaded: " + why + ". Your game is as it was.";
  stopGame();
  // Copied beside the saved game first, so that the saved game is either the old file
  // or the new one whole; a journal of the old one would be replayed into the new.
  const fs::path incoming = storeFile.string() + ".incoming";
  std::error_code error;
  fs::copy_file(candidate, incoming, fs::copy_options::overwrite_existing, error);
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    if (!error) fs::remove(storeFile.string() + suffix, error);
  if (!error) fs::rename(incoming, storeFile, error);
  if (error) {
    fs::remove(incoming, error);
    return "Save not loaded: it cannot be written here (" + error.message() + "). Your game is as it was.";
  }
  return {};
}

}  // namespace vornix
