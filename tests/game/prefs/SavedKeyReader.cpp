// A reader of one saved key, compiled by the saved-key tests with KEY set to a key's
// constant: a key of the table compiles, a misspelt one does not.
#include "game/SecurityPlayerPrefs.h"

long long ReadSavedKey(const vornix::SecurityPlayerPrefs& prefs) {
  return prefs.Get(vornix::saved::KEY);
}
