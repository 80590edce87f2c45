#pragma once
// The roots that show what a round won and what a bonus paid, drawn over the play
// screen: "BigWinView" (the celebration) between "GameView" and "CoverView", and
// "CoinsView" (coins flying to the counter) above "CoverView", below the ads.
// Nothing on them takes touches.
#include "platform/engine/Node.h"

namespace vornix {

class World;

inline constexpr const char* kBigWinRoot = "BigWinView";
inline constexpr const char* kCoinsRoot = "CoinsView";

// The scene's root of that name; a world built without it gets it on top.
Node& LayerRoot(World& world, const char* name);

}  // namespace vornix
