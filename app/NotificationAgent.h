#pragma once
// `vornix --deliver-notifications`: the notifications that came due while no game
// ran, shown on the desktop by a short-lived agent (started by a systemd user timer,
// or at login by the autostart entry).
#include <filesystem>

#include "app/Options.h"

namespace vornix {

inline constexpr int kAgentMaxPopups = 3;

// Takes the data folder's lock (a running game delivers by itself: the agent then
// leaves the schedule alone), marks every due notification delivered in one
// transaction, lets go of the lock, shows the newest three when the permission
// allows, and waits up to five minutes for a click on one, which starts the game.
// Returns the exit status.
int DeliverNotifications(const LaunchOptions& launch, const std::filesystem::path& resourceDir);

}  // namespace vornix
