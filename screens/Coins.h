#pragma once
// Gold coins as particles: the turning pictures of a coin, and a flight of coins from
// a pressed button to a credit counter on "CoinsView" when a bonus is paid.
#include "platform/engine/Math.h"
#include "platform/engine/Particles.h"

namespace vornix {

class Game;
class Node;
class Resources;

// A coin turning through its four pictures and back, `size` at scale 1.
ParticleLook CoinLook(Resources& resources, Vec2 size);

// Coins fly from `from` to `to` (both placed anywhere on screen); none with reduced
// motion. The flight takes no touches and goes when the last coin has arrived.
void FlyCoins(const Game& game, const Node& from, const Node& to);

}  // namespace vornix
