#pragma once
// `vornix --notifications`: the pending schedule of the data folder's game file.
#include <ostream>

#include "app/Options.h"

namespace vornix {

// One line per notification that fires later than the clock (--now, else the
// system clock), soonest first: id, local fire time, title and text, separated by
// tabs. Returns the exit code.
int PrintPendingNotifications(const LaunchOptions& launch, std::ostream& out);

}  // namespace vornix
