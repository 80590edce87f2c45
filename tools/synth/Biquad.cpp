/*
 * Filters samples one by one with a second-order recursion over the last two inputs and outputs.
 * The factories turn a frequency and a q into coefficients; the history stays in the object
 * between calls, so each separate signal needs its own filter.
 */
#include "tools/synth/Biquad.h"

#include <cmath>
#include <numbers>

namespace vornix::synth {

namespace {

struct Shape {
  double cosW;
  double alpha;
};

Shape ShapeFor(double frequency, double q) {
  // The angle advanced per sample. The frequency should lie between 0 and half of SampleRate, and
  // q must not be 0.
  const double w = 2.0 * std::numbers::pi * frequency / SampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

// Dividing by a0 once here spares Process a division per sample.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : _b0(b0 / a0), _b1(b1 / a0), _b2(b2 / a0), _a1(a1 / a0), _a2(a2 / a0) {}

// A constant input settles at gain 1, since both coefficient sums equal 2 - 2 cosW.
Biquad Biquad::LowPass(double frequency, double q) {
  const auto s = ShapeFor(frequency, q);
  return {(1 - s.cosW) / 2, 1 - s.cosW, (1 - s.cosW) / 2, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha};
}

// The input coefficients add up to 0, so a constant offset dies away.
Biquad Biquad::HighPass(double frequency, double q) {
  const auto s = ShapeFor(frequency, q);
  return {(1 + s.cosW) / 2, -(1 + s.cosW), (1 + s.cosW) / 2, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha};
}

Biquad Biquad::BandPass(double frequency, double q) {
  const auto s = ShapeFor(frequency, q);
  return {s.alpha, 0, -s.alpha, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha};
}

float Biquad::Process(float input) {
  const double y = _b0 * input + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
  // The older value moves first, or it would be overwritten.
  _x2 = _x1;
  _x1 = input;
  _y2 = _y1;
  _y1 = y;
  return static_cast<float>(y);
}

void Biquad::Apply(Samples& samples) {
  for (auto& s : samples) s = Process(s);
}

void Biquad::ApplyLooped(Samples& samples, int settlePasses) {
  for (int pass = 0; pass < settlePasses; ++pass) {
    // The output is dropped and the samples stay as they are; only the history changes.
    for (float s : samples) Process(s);
  }
  Apply(samples);
}

}  // namespace vornix::synth
