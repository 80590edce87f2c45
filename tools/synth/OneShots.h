#pragma once

#include "tools/synth/Levels.h"

namespace vornix::synth {

// A soft pop of a button press (about 60 ms).
Samples SynthButton();
// A reel coming to rest: a short mechanical thunk (about 120 ms).
Samples SynthStop();
// A cheerful win jingle: a rising arpeggio with bells (about 1.2 s).
Samples SynthWin();
// A coin tick (about 70 ms), gentle enough to repeat every few frames.
Samples SynthCredit();

}  // namespace vornix::synth
