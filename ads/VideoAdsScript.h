#pragma once
// Video-ad network component. The scene creates it beside the game; its behaviour
// arrives with the ads work.
#include "platform/engine/Component.h"

namespace vornix {

class VideoAdsScript : public Component {};

}  // namespace vornix
