#pragma once
// What the local game services know of the account: the leaderboard and the ten
// achievements under the ids of GPGSIds, with the names and descriptions their
// screens show.
#include "platform/gameservices/LocalGameServicesClient.h"

namespace vornix {

GameServicesCatalogue LocalCatalogue();

}  // namespace vornix
