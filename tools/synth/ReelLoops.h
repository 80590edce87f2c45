#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Levels.h"

namespace vornix::synth {

// What makes one spinning-reel loop sound different from the others: the
// ratchet ticks, the whirr of the drum and the motor hum under it.
struct ReelFlavour {
  double loopSeconds;
  int ticksPerLoop;
  double tickFrequency;
  double tickDecaySeconds;
  // Level and pitch of every second tick, for a tick-tock ratchet (1 and 1: all alike).
  double offbeatLevel;
  double offbeatPitch;
  double whirrFrequency;
  double whirrQ;
  double whirrLevel;
  double humFrequency;
  double humLevel;
  std::uint32_t seed;
};

const std::vector<ReelFlavour>& ReelFlavours();

// A loop whose last sample runs into its first without a step: every steady
// component fits a whole number of periods into the loop, and every transient
// (ticks, filter ringing) wraps around from the end to the start.
Samples SynthReelLoop(const ReelFlavour& flavour);

}  // namespace vornix::synth
