/*
 * Converts between seconds and samples, measures loudness and reshapes levels in place. The
 * scaling functions measure first and then apply one gain to the whole signal, and Saturate builds
 * on the same scaling.
 */
#include "tools/synth/Levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornix::synth {

int SamplesFor(double seconds) {
  return static_cast<int>(std::lround(seconds * SampleRate));
}

double SecondsOf(const Samples& samples) {
  return static_cast<double>(samples.size()) / SampleRate;
}

float Peak(const Samples& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

double Rms(const Samples& samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double LoudestRms(const Samples& samples, double windowSeconds) {
  // At least one sample and at most the whole signal, so the window is 0 only for an empty one.
  const std::size_t window = std::min(samples.size(), std::size_t(std::max(1, SamplesFor(windowSeconds))));
  if (window == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < window; ++i) sum += double(samples[i]) * samples[i];
  double loudest = sum;
  for (std::size_t i = window; i < samples.size(); ++i) {
    // The window slides by adding the sample that enters and taking off the one that leaves, which
    // costs the same for any window length.
    sum += double(samples[i]) * samples[i] - double(samples[i - window]) * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(0.0, loudest) / double(window));
}

void ScaleToLoudestRms(Samples& samples, double windowSeconds, double rms) {
  const double current = LoudestRms(samples, windowSeconds);
  // No gain can raise silence to a level, so it is left alone and the division by 0 avoided.
  if (current <= 0) return;
  const auto gain = static_cast<float>(rms / current);
  for (auto& s : samples) s *= gain;
}

void ScaleToPeak(Samples& samples, float peak) {
  const float current = Peak(samples);
  if (current <= 0) return;
  const float gain = peak / current;
  for (auto& s : samples) s *= gain;
}

void Saturate(Samples& samples, float drive) {
  // Scaling first makes the distortion depend on the drive and not on the incoming level. The peak
  // then ends at tanh(drive), about 0.96 for a drive of 2.
  ScaleToPeak(samples, drive);
  for (auto& s : samples) s = std::tanh(s);
}

void FadeEnds(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
  const int size = static_cast<int>(samples.size());
  if (size == 0) return;
  // At least one sample, so even a fade of 0 seconds silences the end sample. Fades longer than
  // the signal are cut to its length, and where the two overlap their gains multiply.
  const int in = std::min(size, std::max(1, SamplesFor(fadeInSeconds)));
  const int out = std::min(size, std::max(1, SamplesFor(fadeOutSeconds)));
  // Gain runs 0 .. 1 over the fade, the first (and last) sample getting exactly 0.
  for (int i = 0; i < in; ++i) {
    // A raised cosine: a fade of 4 samples has gains of 0, 0.15, 0.5 and 0.85, and the next sample
    // is untouched.
    samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
  }
  for (int i = 0; i < out; ++i) {
    samples[size - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
  }
}

}  // namespace vornix::synth
