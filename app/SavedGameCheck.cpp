#include "app/SavedGameCheck.h"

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

}  // namespace

void CheckSavedGame(SqlitePreferencesStore& store, const SecurityPlayerPrefs& prefs,
                    const std::filesystem::path& file) {
  const std::string check = prefs.KeyCheck();
  const std::optional<std::string> recorded = store.KeyCheck();
  const bool isOurs =
      recorded ? *recorded == check : !store.HasEntries() || AnyStartUpEntryDecodes(store, prefs);
  if (!isOurs) {
    store.LeaveFileUntouched(
        file.string() +
            ": the key settings (preferences.keySaltPhrase, cipherPhrase, derivationSalt) "
            "differ from the ones the saved game was written with; the file is kept "
            "untouched and progress is not being saved",
        kOtherKeyNotice);
    return;
  }
  if (!recorded) store.RecordKeyCheck(check);

  std::vector<std::string> unreadable;
  store.ForEachEntry([&](std::string_view name, std::string_view value, bool isText) {
    if (!isText || !prefs.Decode(value)) unreadable.emplace_back(name);
  });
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

}  // namespace vornix
