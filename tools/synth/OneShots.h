#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Levels.h"

namespace vornix::synth {

// A soft pop of a button press (about 60 ms).
Samples SynthButton();
// A reel coming to rest: a short mechanical thunk (about 120 ms), in several takes a
// few per cent apart in pitch and length (the game's mixer deals them out, so a row of
// stops does not sound like one sample repeated, nor add up in step when they meet).
struct StopTake {
  double pitch;        // times the first take's frequencies
  double length;       // times the first take's length and decays
  std::uint32_t seed;  // of its noise bursts
  bool inverted;       // played upside down: two takes landing together partly cancel
};
const std::vector<StopTake>& StopTakes();
Samples SynthStop(const StopTake& take);
// A cheerful win jingle: a rising arpeggio with bells (about 1.2 s).
Samples SynthWin();
// A coin tick (about 70 ms), gentle enough to repeat every few frames.
Samples SynthCredit();

}  // namespace vornix::synth
