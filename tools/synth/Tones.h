#pragma once

#include "tools/synth/Levels.h"

namespace vornix::synth {

// One sine partial added into `out` from `startSeconds`: a raised-cosine attack,
// then an exponential decay. Partials above 16 kHz are dropped so nothing
// aliases.
struct Partial {
  double frequency;
  double amplitude;
  double decaySeconds;
  double attackSeconds = 0.002;
};

void AddPartial(Samples& out, double startSeconds, const Partial& partial);

// A bright plucked note: harmonics with falling level, the higher ones dying sooner.
void AddPluck(Samples& out, double startSeconds, double frequency, double amplitude, double decaySeconds);

// A small bell: inharmonic partials that give the metallic ring.
void AddBell(Samples& out, double startSeconds, double frequency, double amplitude, double decaySeconds);

}  // namespace vornix::synth
