#include "tools/synth/ReelLoops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Biquad.h"
#include "tools/synth/Noise.h"

namespace vornix::synth {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// One ratchet click: a short resonance plus a noisy contact, its tail
// tapered to zero so cutting it off adds no step.
Samples MakeTick(double frequency, double decaySeconds, std::uint32_t seed) {
  const int length = SamplesFor(6 * decaySeconds + 0.004);
  const int attack = std::max(1, SamplesFor(0.0003));
  const int taper = length / 4;
  Samples tick(length);
  Noise noise(seed);
  auto contact = Biquad::BandPass(frequency * 1.7, 1.0);
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double envelope = std::exp(-t / decaySeconds);
    if (i < attack) envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
    if (i >= length - taper) envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * (length - 1 - i) / taper);
    const double tone = 0.7 * std::sin(TwoPi * frequency * t) + 0.9 * contact.Process(noise.Next());
    tick[i] = static_cast<float>(envelope * tone);
  }
  return tick;
}

void AddTicks(Samples& loop, const ReelFlavour& f) {
  const int size = static_cast<int>(loop.size());
  const double spacing = static_cast<double>(size) / f.ticksPerLoop;
  Noise variation(f.seed ^ 0x71C4u);
  for (int n = 0; n < f.ticksPerLoop; ++n) {
    const bool isOffbeat = n % 2 == 1;
    // Half a spacing in, so the seam falls between ticks; a little jitter and
    // level spread keep the ratchet from sounding like a drum machine.
    const double at = (n + 0.5 + 0.06 * variation.Next()) * spacing;
    const double level = (1.0 + 0.15 * variation.Next()) * (isOffbeat ? f.offbeatLevel : 1.0);
    const double pitch = f.tickFrequency * (isOffbeat ? f.offbeatPitch : 1.0);
    const auto tick = MakeTick(pitch, f.tickDecaySeconds, f.seed + 101u * static_cast<std::uint32_t>(n + 1));
    const int start = static_cast<int>(std::lround(at));
    for (std::size_t i = 0; i < tick.size(); ++i) {
      loop[(start + static_cast<int>(i)) % size] += static_cast<float>(level) * tick[i];
    }
  }
}

void AddWhirr(Samples& loop, const ReelFlavour& f) {
  const int size = static_cast<int>(loop.size());
  Samples whirr(size);
  Noise noise(f.seed);
  for (auto& s : whirr) s = noise.Next();
  Biquad::BandPass(f.whirrFrequency, f.whirrQ).ApplyLooped(whirr);
  for (int i = 0; i < size; ++i) {
    const double cycle = TwoPi * i / size;
    // Flutters with each tick and swells twice a loop; both fit the loop exactly.
    const double gain = 0.75 + 0.20 * std::cos(cycle * f.ticksPerLoop) + 0.05 * std::cos(cycle * 2);
    loop[i] += static_cast<float>(f.whirrLevel * gain * 3.0) * whirr[i];
  }
}

void AddHum(Samples& loop, const ReelFlavour& f) {
  const int size = static_cast<int>(loop.size());
  // Rounded to a whole number of cycles per loop, so the hum has no seam.
  const double cycles = std::max(1.0, std::round(f.humFrequency * size / SampleRate));
  for (int i = 0; i < size; ++i) {
    const double phase = TwoPi * cycles * i / size;
    loop[i] += static_cast<float>(f.humLevel * (std::sin(phase) + 0.4 * std::sin(2 * phase + 0.5)));
  }
}

}  // namespace

const std::vector<ReelFlavour>& ReelFlavours() {
  static const std::vector<ReelFlavour> flavours = {
      // Even clacks over a mid whirr.
      {1.0, 12, 1400, 0.0060, 1.0, 1.0, 700, 0.8, 0.24, 90, 0.10, 0x2EE10u},
      // Quicker, lighter and brighter.
      {1.0, 16, 2600, 0.0035, 1.0, 1.0, 1500, 1.2, 0.17, 120, 0.06, 0x2EE11u},
      // A heavier tick-tock ratchet over a low rumble.
      {1.0, 20, 900, 0.0090, 0.55, 0.8, 400, 0.7, 0.28, 70, 0.14, 0x2EE12u},
  };
  return flavours;
}

Samples SynthReelLoop(const ReelFlavour& flavour) {
  Samples loop(SamplesFor(flavour.loopSeconds));
  AddTicks(loop, flavour);
  AddWhirr(loop, flavour);
  AddHum(loop, flavour);
  Biquad::LowPass(9000, 0.707).ApplyLooped(loop);
  // One loudness for every flavour (not one peak), so the floor the reel stops land
  // on is the same whichever loop a spin plays; the brightest flavour peaks at 0.88.
  ScaleToLoudestRms(loop, 0.050, 0.106);
  return loop;
}

}  // namespace vornix::synth
