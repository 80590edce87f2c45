/*
 * Builds struck and plucked tones by adding decaying sines into a buffer the caller has already
 * sized. Plucks and bells are only sets of partials, so the frequency limit, the envelope and the
 * clipping to the buffer are all handled in AddPartial.
 */
#include "tools/synth/Tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornix::synth {

namespace {

constexpr double HighestFrequency = 16000.0;
// Below this the partial is inaudible and the rest of the buffer is skipped.
constexpr double Silence = 1e-5;

}  // namespace

void AddPartial(Samples& out, double startSeconds, const Partial& partial) {
  if (partial.frequency >= HighestFrequency || partial.amplitude == 0) return;
  const int start = SamplesFor(startSeconds);
  const int attack = std::max(1, SamplesFor(partial.attackSeconds));
  const double step = 2.0 * std::numbers::pi * partial.frequency / SampleRate;
  // Falls to 1/e over decaySeconds: 0.018 s is about 794 samples, a factor near 0.99874 each.
  const double decayPerSample = std::exp(-1.0 / (partial.decaySeconds * SampleRate));
  double level = std::fabs(partial.amplitude);
  const double sign = partial.amplitude < 0 ? -1.0 : 1.0;
  for (int i = 0; start + i < static_cast<int>(out.size()); ++i) {
    // With a negative start the samples before the buffer are skipped, but phase and envelope
    // still advance.
    if (start + i >= 0) {
      const double rise = i < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack) : 1.0;
      out[start + i] += static_cast<float>(sign * level * rise * std::sin(step * i));
    }
    // The decay waits for the attack to finish, so the rise reaches the full amplitude.
    if (i >= attack) {
      level *= decayPerSample;
      if (level < Silence) break;
    }
  }
}

void AddPluck(Samples& out, double startSeconds, double frequency, double amplitude, double decaySeconds) {
  for (int k = 1; k <= 6; ++k) {
    // Even harmonics a little quieter: a hollow, square-ish brightness.
    const double level = amplitude / k * (k % 2 == 1 ? 1.0 : 0.6);
    AddPartial(out, startSeconds, {frequency * k, level, decaySeconds / (1.0 + 0.35 * (k - 1)), 0.002});
  }
}

void AddBell(Samples& out, double startSeconds, double frequency, double amplitude, double decaySeconds) {
  struct Ratio {
    double ratio, level, decay;
  };
  static constexpr Ratio ratios[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {2.76, 0.35, 0.4}, {5.40, 0.15, 0.2}, {8.93, 0.07, 0.12}};
  for (const auto& r : ratios) {
    // High bells lose their top partial: 2637.02 * 8.93 is about 23.5 kHz and is dropped, while
    // 5.40 gives 14.2 kHz and stays.
    AddPartial(out, startSeconds, {frequency * r.ratio, amplitude * r.level, decaySeconds * r.decay, 0.001});
  }
}

}  // namespace vornix::synth
