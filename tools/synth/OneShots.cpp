#include "tools/synth/OneShots.h"

#include <array>
#include <cmath>
#include <numbers>

#include "tools/synth/Biquad.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Tones.h"

namespace vornix::synth {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Loudness over 50 ms, the span the ear sums a knock over: every take of the reel stop
// gets the same, so which one the mixer picks does not change the balance.
constexpr double kLoudnessWindow = 0.050;
// The balance of a spin's sounds, as the game plays them (stop at 1, chime at 0.3,
// reel loop at 0.5): the loop under the stops keeps their loudest moment within a
// narrow range however many of them land together, so the stops sit just above it
// and the chime 3-6 dB above both (measured over many seeded spins, tests/sdl).
constexpr double kStopLoudestRms = 0.018;
constexpr float kWinPeak = 0.55f;
constexpr float kWinDrive = 3.0f;

// A sine whose pitch glides exponentially from `from` to `to`, decaying.
void AddGlide(Samples& out, double startSeconds, double from, double to, double glideSeconds,
              double amplitude, double decaySeconds) {
  double phase = 0;
  for (int i = SamplesFor(startSeconds); i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / SampleRate - startSeconds;
    const double frequency = to + (from - to) * std::exp(-t / glideSeconds);
    phase += TwoPi * frequency / SampleRate;
    out[i] += static_cast<float>(amplitude * std::exp(-t / decaySeconds) * std::sin(phase));
  }
}

// A burst of filtered noise: the contact transient of a click or knock.
void AddNoiseBurst(Samples& out, double startSeconds, Biquad filter, std::uint32_t seed, double amplitude,
                   double decaySeconds) {
  Noise noise(seed);
  for (int i = SamplesFor(startSeconds); i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / SampleRate - startSeconds;
    out[i] += static_cast<float>(amplitude * std::exp(-t / decaySeconds)) * filter.Process(noise.Next());
  }
}

}  // namespace

Samples SynthButton() {
  Samples out(SamplesFor(0.060));
  AddGlide(out, 0, 950, 380, 0.006, 1.0, 0.012);
  AddNoiseBurst(out, 0, Biquad::BandPass(2500, 0.8), 0xB077u, 0.6, 0.0015);
  // Rounded off so the pop stays soft rather than clicky.
  Biquad::LowPass(5000, 0.707).Apply(out);
  FadeEnds(out, 0.001, 0.010);
  ScaleToPeak(out, 0.60f);
  return out;
}

const std::vector<StopTake>& StopTakes() {
  static const std::vector<StopTake> takes = {
      {1.00, 1.00, 0x570Bu, false},
      {1.05, 0.95, 0x5731u, true},
      {0.95, 1.05, 0x5762u, false},
      {1.09, 0.92, 0x5793u, true},
  };
  return takes;
}

Samples SynthStop(const StopTake& take) {
  const double p = take.pitch, l = take.length;
  Samples out(SamplesFor(0.120 * l));
  // Body: a low thump that sags in pitch as the reel settles.
  AddGlide(out, 0, 150 * p, 72 * p, 0.020 * l, 1.0, 0.040 * l);
  AddPartial(out, 0, {430 * p, 0.35, 0.012 * l, 0.0008});
  AddNoiseBurst(out, 0, Biquad::BandPass(1800 * p, 1.2), take.seed, 0.9, 0.004 * l);
  // The detent catching a moment later: a smaller second knock.
  AddPartial(out, 0.038 * l, {380 * p, 0.18, 0.010 * l, 0.0008});
  AddNoiseBurst(out, 0.038 * l, Biquad::BandPass(1500 * p, 1.2), take.seed + 1, 0.35, 0.003 * l);
  Biquad::LowPass(6000, 0.707).Apply(out);
  FadeEnds(out, 0.001, 0.015);
  // Eighteen of these land within two seconds, several at once at times: kept well
  // under the win chime, which the game plays at 0.3 over the last of them, and
  // close above the reel loop they land over.
  ScaleToLoudestRms(out, kLoudnessWindow, kStopLoudestRms);
  if (take.inverted)
    for (float& s : out) s = -s;
  return out;
}

Samples SynthWin() {
  Samples out(SamplesFor(1.200));
  // C major, climbing two octaves.
  static constexpr std::array<double, 6> arpeggio = {523.25, 659.26, 783.99, 1046.50, 1318.51, 1567.98};
  constexpr double noteGap = 0.070;
  for (std::size_t n = 0; n < arpeggio.size(); ++n) {
    const double at = noteGap * static_cast<double>(n);
    AddPluck(out, at, arpeggio[n], 0.30, 0.18);
    AddBell(out, at, arpeggio[n] * 2, 0.10, 0.30);
  }
  // The landing chord with ringing bells.
  constexpr double landing = 0.46;
  for (double note : {1046.50, 1318.51, 1567.98}) AddPluck(out, landing, note, 0.26, 0.35);
  AddBell(out, landing, 2093.00, 0.22, 0.50);
  AddBell(out, landing, 2637.02, 0.16, 0.45);
  // Sparkle: a few quiet high pings over the tail, placed by a fixed seed.
  static constexpr std::array<double, 5> sparkle = {2093.00, 2349.32, 2637.02, 3135.96, 3520.00};
  Noise noise(0x5EEDu);
  for (int i = 0; i < 7; ++i) {
    const double at = 0.56 + 0.065 * i + 0.02 * noise.Next();
    const auto pick =
        static_cast<std::size_t>((noise.Next() + 1.0f) * 0.5f * sparkle.size()) % sparkle.size();
    AddBell(out, at, sparkle[pick], 0.07 * (1.0 - 0.08 * i), 0.10);
  }
  // The game plays the chime at 0.3 over the last reel stops: saturated so that its
  // notes ring near the peak instead of under it.
  Saturate(out, kWinDrive);
  FadeEnds(out, 0.001, 0.090);
  ScaleToPeak(out, kWinPeak);
  return out;
}

Samples SynthCredit() {
  Samples out(SamplesFor(0.070));
  // A coin's few inharmonic partials, the bright ones dying first; a 2 ms
  // attack and a moderate pitch keep rapid repeats from getting shrill.
  AddPartial(out, 0, {1975.53, 1.00, 0.018, 0.002});
  AddPartial(out, 0, {1975.53 * 2.32, 0.30, 0.010, 0.002});
  AddPartial(out, 0, {1975.53 * 3.87, 0.10, 0.005, 0.002});
  Biquad::LowPass(7000, 0.707).Apply(out);
  FadeEnds(out, 0.001, 0.012);
  ScaleToPeak(out, 0.55f);
  return out;
}

}  // namespace vornix::synth
