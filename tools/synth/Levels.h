#pragma once

#include <vector>

namespace vornix::synth {

inline constexpr int SampleRate = 44100;

// Mono samples in full-scale units (-1..1).
using Samples = std::vector<float>;

int SamplesFor(double seconds);
double SecondsOf(const Samples& samples);

float Peak(const Samples& samples);
double Rms(const Samples& samples);

// RMS of the loudest stretch of `windowSeconds` (the whole sound when it is shorter).
double LoudestRms(const Samples& samples, double windowSeconds);

// Scales the whole sound so its largest sample is `peak` (silence stays silent).
void ScaleToPeak(Samples& samples, float peak);
// Scales the whole sound so its loudest stretch of `windowSeconds` has RMS `rms`.
void ScaleToLoudestRms(Samples& samples, double windowSeconds, double rms);

// Soft saturation (tanh) after scaling the peak to `drive`: the quiet parts rise toward
// the peaks, so a sound gets louder within the same peak. Run ScaleToPeak after it.
void Saturate(Samples& samples, float drive);

// Raised-cosine fades that start and end exactly at zero, so a one-shot
// never begins or ends with a click.
void FadeEnds(Samples& samples, double fadeInSeconds, double fadeOutSeconds);

}  // namespace vornix::synth
