// Reads a saved key by its text, which the saved-key check must find.
#include "game/SecurityPlayerPrefs.h"

long long ReadCredit(const vornix::SecurityPlayerPrefs& prefs) {
  return prefs.GetLong("Credti", 1000);
}
