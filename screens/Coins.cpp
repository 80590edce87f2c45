/*
 * Loads the coin pictures into a particle look and launches a short burst of coins on the coin
 * layer. FlyCoins gives each burst its own node, works out a curved path for each coin up front
 * and hands the paths to a particle effect, which needs no further calls from here.
 */
#include "screens/Coins.h"

#include "game/Game.h"
#include "platform/engine/World.h"
#include "screens/WinLayers.h"

namespace vornix {

ParticleLook CoinLook(Resources& resources, Vec2 size) {
  ParticleLook look;
  // Pictures 1 and 2 recur on the way back, 0 and 3 do not, so a repeated cycle holds no picture
  // twice.
  for (int frame : {0, 1, 2, 3, 2, 1})
    look.frames.push_back(resources.LoadPicture("Images/coin_" + std::to_string(frame)));
  look.size = size;
  look.framesPerSecond = 14;
  look.fadeSeconds = 0.15f;
  return look;
}

void FlyCoins(const Game& game, const Node& from, const Node& to) {
  if (game.motion() == Motion::Reduced) return;
  constexpr int kCoins = 12;
  World& world = game.world();
  Node& layer = LayerRoot(world, kCoinsRoot);
  Node& flight = *layer.AddChild(std::make_unique<Node>("Coin Flight"));
  // Seeded from the credits, so a run is the same every time; the game's generator is
  // never asked.
  auto& coins = flight.AddComponent<ParticleEffect>(kCoins, CoinLook(world.resources(), {44, 44}),
                                                    std::uint32_t(game._credit) * 2654435761u + 5u);
  coins.gravity = {0, 0};
  coins.destroyWhenDone = true;
  const Vec2 a = from.WorldPosition(), b = to.WorldPosition();
  for (int i = 0; i < kCoins; ++i) {
    ParticleLaunch launch;
    launch.aimed = true;
    // Braces evaluate the two draws left to right, which keeps the sequence from one seed fixed;
    // function arguments in parentheses would have no fixed order.
    launch.from = a + Vec2{coins.Uniform(-50, 50), coins.Uniform(-12, 12)};
    launch.to = b + Vec2{coins.Uniform(-30, 30), coins.Uniform(-6, 6)};
    launch.control = (a + b) * 0.5f + Vec2{coins.Uniform(-180, 180), coins.Uniform(80, 240)};
    launch.lifetime = coins.Uniform(0.55f, 0.8f);
    // Staggers the start: coin 0 leaves at once, coin 11 after 0.44 s.
    launch.delay = 0.04f * float(i);
    launch.scale = i % 3 == 0 ? 1.2f : i % 3 == 1 ? 1.0f : 0.85f;
    coins.Emit(launch);
  }
}

}  // namespace vornix
