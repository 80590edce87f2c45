#pragma once
// A pooled particle effect: a fixed number of picture nodes made once under the
// effect's own node, each flying for its lifetime (thrown under gravity, or along a
// curve to a target), turning through a few pictures and fading at its end. Emitting,
// moving and retiring particles allocate nothing; a full pool drops an emission.
// The effect draws its variation from a generator of its own, never the game's.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace vornix {

class Node;

struct ParticleLook {
  std::vector<std::shared_ptr<const Picture>> frames;  // turning pictures, shown in order
  Vec2 size;                                           // of a particle at scale 1, design units
  float framesPerSecond = 12;
  float fadeSeconds = 0.25f;  // the opacity falls to 0 over the end of a particle's life
};

// One particle's flight. Thrown: from `from` with `velocity`, under `gravity`. Aimed:
// from `from` along a curve through `control` to `to`, arriving at the end of its life.
struct ParticleLaunch {
  Vec2 from, velocity, control, to;
  bool aimed = false;
  float lifetime = 1;
  float delay = 0;  // seconds before it shows
  float scale = 1;
};

class ParticleEffect : public Component {
 public:
  ParticleEffect(int capacity, ParticleLook look, std::uint32_t seed);

  // Takes a free particle for this flight; false when every one is flying.
  bool Emit(const ParticleLaunch& launch);
  void Clear();  // retires every particle now
  int Live() const;
  int Capacity() const { return int(_particles.size()); }

  // Variation from the effect's own generator.
  float Uniform(float a, float b);

  Vec2 gravity{0, -1200};  // design units per s², y up
  // Destroys the effect's node once every emitted particle has landed: a one-off burst.
  bool destroyWhenDone = false;

  void OnCreate() override;
  void OnFrame() override;
  nlohmann::json Describe() const override;

 private:
  struct Particle {
    ParticleLaunch launch;
    float age = 0;
    float phase = 0;  // first picture, so neighbours do not turn in step
    bool live = false;
    Node* node = nullptr;  // owned by the effect's node, made in OnCreate
  };
  void Show(Particle& p);

  ParticleLook _look;
  std::vector<Particle> _particles;
  std::minstd_rand _random;
  bool _emitted = false;
};

}  // namespace vornix
