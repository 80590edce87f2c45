#pragma once

#include "tools/synth/Levels.h"

namespace vornix::synth {

// Second-order IIR filter (the usual audio cookbook shapes).
class Biquad {
 public:
  static Biquad LowPass(double frequency, double q);
  static Biquad HighPass(double frequency, double q);
  // Band pass with 0 dB gain at the centre.
  static Biquad BandPass(double frequency, double q);

  float Process(float input);
  void Apply(Samples& samples);
  // Filters a loop as if it repeated forever: the first passes only settle the
  // filter state, so the output's end flows into its start without a step.
  void ApplyLooped(Samples& samples, int settlePasses = 2);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

  double _b0, _b1, _b2, _a1, _a2;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

}  // namespace vornix::synth
