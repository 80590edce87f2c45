#pragma once
// Banner, interstitial and consent component. The scene creates it beside the game;
// its behaviour arrives with the ads work.
#include "platform/engine/Component.h"

namespace vornix {

class GoogleMobileAdsScript : public Component {};

}  // namespace vornix
