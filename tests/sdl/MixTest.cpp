// The limiting mixer: quiet sounds pass untouched, any pile of loud ones stays under
// full scale, and the sounds of a real winning spin, mixed as the window mixes them,
// never clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "game/Game.h"
#include "platform/sdl/Mixer.h"
#include "tests/support/GameHarness.h"
#include "tests/synth/WavReader.h"

namespace vornix::test {
namespace {

constexpr int kRate = 44100;
const int kCeilingSample = int(std::ceil(Mixer::kCeiling * 32767));

std::vector<std::int16_t> Square(float level, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    out[std::size_t(i)] = std::int16_t(((i / 50) % 2 ? 1 : -1) * level * 32767);
  return out;
}

int PeakOf(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

std::vector<std::int16_t> Render(Mixer& mixer, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * mixer.channels()));
  mixer.Mix(out.data(), std::size_t(frames));
  return out;
}

TEST(Mixer, QuietSoundsPassUntouchedAndLoudPilesStayUnderFullScale) {
  struct Case {
    int voices;
    float level, gain;
    int expectedPeak;  // 0: at most the ceiling and no less than 90 % of it
  };
  const Case cases[] = {
      {1, 0.5f, 1, int(0.5f * 32767)},
      {1, 0.8f, 0.5f, int(0.4f * 32767)},
      {2, 0.4f, 1, int(0.8f * 32767)},  // below the ceiling the sum is left alone
      {2, 0.8f, 1, 0},
      {18, 0.9f, 1, 0},
      {200, 1, 1, 0},
  };
  for (const auto& c : cases) {
    Mixer mixer(1, kRate);
    auto wave = Square(c.level, 4410);
    for (int v = 0; v < c.voices; ++v) mixer.Add(wave.data(), wave.size(), c.gain, false);
    auto out = Render(mixer, 4410);
    const int peak = PeakOf(out);
    if (c.expectedPeak) {
      EXPECT_NEAR(peak, c.expectedPeak, 2) << c.voices << " x " << c.level;
    } else {
      EXPECT_LE(peak, kCeilingSample) << c.voices << " x " << c.level;
      EXPECT_GE(peak, int(0.9f * kCeilingSample)) << c.voices << " x " << c.level;
    }
  }
}

TEST(Mixer, GainComesBackAfterALoudBurstAndLoopsGoOnUntilStopped) {
  Mixer mixer(2, kRate);
  auto loud = Square(0.9f, 2000), quiet = Square(0.3f, 2000);
  for (int v = 0; v < 4; ++v) mixer.Add(loud.data(), loud.size() / 2, 1, false);
  Render(mixer, 1000);  // the burst, both channels
  const int loop = mixer.Add(quiet.data(), quiet.size() / 2, 1, true);
  auto later = Render(mixer, int(Mixer::kReleaseSeconds * 2 * kRate));
  EXPECT_TRUE(mixer.Playing(loop));
  EXPECT_NEAR(PeakOf(later, later.size() / 2), int(0.3f * 32767), 40);  // back at full gain
  mixer.SetGain(loop, 0.5f);
  EXPECT_NEAR(PeakOf(Render(mixer, 2000)), int(0.15f * 32767), 40);
  mixer.Stop(loop);
  EXPECT_FALSE(mixer.Playing(loop));
  EXPECT_EQ(PeakOf(Render(mixer, 100)), 0);
  EXPECT_FALSE(mixer.Playing(mixer.Add(nullptr, 0, 1, false)));  // nothing to play
}

// Plays the spin's recorded sounds into the mixer at their recorded times, as the
// window's audio would: one-shots at source volume times their scale, the reel loop
// until the spin's last sound starts.
TEST(Mixer, AWinningSpinsSoundsNeverClip) {
  GameHarness h;
  h.Frames(1);
  for (int spin = 0; spin < 20 && h.game()._win == 0; ++spin) {
    h.audio().Clear();
    ASSERT_TRUE(h.SpinAndSettle());
  }
  ASSERT_GT(h.game()._win, 0) << "no win in twenty spins";
  const auto& played = h.audio().Played();
  ASSERT_FALSE(played.empty());

  std::map<std::string, std::vector<std::int16_t>> clips;
  for (const auto& p : played) {
    if (clips.count(p.clip)) continue;
    auto wav = synth::test::ReadWav(synth::test::ReadBytes(GameHarness::ResourceDir() / (p.clip + ".wav")));
    ASSERT_TRUE(wav && wav->channels == 1 && wav->sampleRate == kRate) << p.clip;
    clips[p.clip] = wav->samples;
  }

  Mixer mixer(1, kRate);
  std::vector<std::int16_t> out;
  const double start = played.front().time;
  auto mixUntil = [&](double time) {
    const auto end = std::size_t(std::lround((time - start) * kRate));
    if (end <= out.size()) return;
    const std::size_t from = out.size();
    out.resize(end);
    mixer.Mix(out.data() + from, end - from);
  };
  std::vector<int> loops;
  int stops = 0;
  for (const auto& p : played) {
    mixUntil(p.time);
    const auto& samples = clips[p.clip];
    const int id = mixer.Add(samples.data(), samples.size(), p.volume * p.volumeScale, p.loop);
    if (p.loop) loops.push_back(id);
    stops += p.clip == "Sounds/stop";
  }
  for (int id : loops) mixer.Stop(id);
  mixUntil(played.back().time + 2.0);

  EXPECT_EQ(stops, 18);
  EXPECT_LE(PeakOf(out), kCeilingSample) << "plain sum peaked at " << mixer.LargestSum() << " of full scale";
  std::printf("a winning spin: %zu sounds, plain sum peak %.2f of full scale, mixed peak %.2f\n",
              played.size(), mixer.LargestSum(), PeakOf(out) / 32767.0);
}

}  // namespace
}  // namespace vornix::test
