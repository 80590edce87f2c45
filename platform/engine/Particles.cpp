/*
 * Flies particles by reusing a fixed pool of child nodes. Emit claims a free slot, OnFrame ages
 * the live ones and retires those past their lifetime, and Show places each from its age alone.
 * OnCreate must have run before Emit can succeed, since it makes the nodes.
 */
#include "platform/engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace vornix {

ParticleEffect::ParticleEffect(int capacity, ParticleLook look, std::uint32_t seed)
    : _look(std::move(look)), _particles(size_t(std::max(capacity, 0))), _random(seed) {}

void ParticleEffect::OnCreate() {
  // The whole pool is made here, once: nothing is allocated while particles fly.
  for (Particle& p : _particles) {
    auto made = std::make_unique<Node>("Particle");
    made->size = _look.size;
    Image& image = made->AddImage();
    image.raycastTarget = false;
    if (!_look.frames.empty()) image.sprite = _look.frames.front();
    made->SetActive(false);
    p.node = node().AddChild(std::move(made));
  }
}

float ParticleEffect::Uniform(float a, float b) {
  return std::uniform_real_distribution<float>(a, b)(_random);
}

bool ParticleEffect::Emit(const ParticleLaunch& launch) {
  auto free = std::find_if(_particles.begin(), _particles.end(), [](const Particle& p) { return !p.live; });
  if (free == _particles.end() || !free->node) return false;
  free->launch = launch;
  // The lower bound keeps Show from dividing by zero on an aimed flight.
  free->launch.lifetime = std::max(launch.lifetime, 0.001f);
  // A delay is a negative age: 0.5 s starts at -0.5, and OnFrame shows the particle once it
  // reaches 0.
  free->age = -std::max(launch.delay, 0.0f);
  free->phase = Uniform(0, float(std::max<size_t>(_look.frames.size(), 1)));
  free->live = true;
  free->node->SetActive(false);  // shows once its delay is over
  _emitted = true;
  return true;
}

void ParticleEffect::Clear() {
  for (Particle& p : _particles) {
    p.live = false;
    if (p.node) p.node->SetActive(false);
  }
}

int ParticleEffect::Live() const {
  return int(std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.live; }));
}

void ParticleEffect::OnFrame() {
  const float dt = world().time.frameDuration;
  for (Particle& p : _particles) {
    if (!p.live) continue;
    p.age += dt;
    if (p.age >= p.launch.lifetime) {
      p.live = false;
      p.node->SetActive(false);
      continue;
    }
    if (p.age >= 0) Show(p);
  }
  // Without the emitted flag, a new effect would destroy itself on its first frame, before
  // anything was launched.
  if (destroyWhenDone && _emitted && Live() == 0) Destroy(&node());
}

void ParticleEffect::Show(Particle& p) {
  const ParticleLaunch& l = p.launch;
  const float t = p.age;
  Vec2 at;
  if (l.aimed) {
    // A quadratic curve, eased so the particle leaves quickly and settles on its target.
    const float u = t / l.lifetime;
    // Halfway through its life, u = 0.5 gives s = 0.75, so the weights of start, control and
    // target are 0.0625, 0.375 and 0.5625.
    const float s = 1 - (1 - u) * (1 - u);
    const float a = (1 - s) * (1 - s), b = 2 * (1 - s) * s, c = s * s;
    at = l.from * a + l.control * b + l.to * c;
  } else {
    at = l.from + l.velocity * t + gravity * (0.5f * t * t);
  }
  Node& n = *p.node;
  n.position = {at.x, at.y, 0};
  n.scale = {l.scale, l.scale, 1};
  // Switched on only after it is placed, so a reused node does not appear where its last flight
  // ended.
  n.SetActive(true);
  Image* image = n.GetImage();
  if (!_look.frames.empty()) {
    const size_t count = _look.frames.size();
    // With phase 2.5, 0.25 s at 12 pictures a second gives 5.5, so frame 5, which wraps to 1 of 4.
    const size_t frame = size_t(std::floor(p.phase + t * _look.framesPerSecond)) % count;
    image->sprite = _look.frames[frame];
  }
  const float left = l.lifetime - t;
  // With a fade of 0.25 s, 0.1 s left gives an opacity of 0.4. A fade of 0 keeps the particle
  // opaque to its end.
  image->color.a = _look.fadeSeconds > 0 ? std::clamp(left / _look.fadeSeconds, 0.0f, 1.0f) : 1.0f;
}

nlohmann::json ParticleEffect::Describe() const {
  return {{"capacity", Capacity()}, {"live", Live()}};
}

}  // namespace vornix
