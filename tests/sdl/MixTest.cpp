// The limiting mixer: quiet sounds pass untouched, any pile of loud ones stays under
// full scale, and the sounds of a real winning spin, mixed as the window mixes them,
// never clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

// Which take the mixer played is told by its level: take k is a constant (k + 1) * 1000.
TEST(Mixer, DealsEveryTakeOnceARoundWithoutRepeatingAcrossRounds) {
  for (std::size_t count : {1u, 2u, 4u}) {
    SCOPED_TRACE(count);
    std::vector<std::vector<std::int16_t>> pcm;
    std::vector<Mixer::Take> takes;
    for (std::size_t k = 0; k < count; ++k) pcm.emplace_back(1, std::int16_t((k + 1) * 1000));
    takes.reserve(pcm.size());
    for (const auto& p : pcm) takes.push_back({p.data(), p.size()});
    Mixer mixer(1, kRate);
    std::vector<int> dealt;
    for (std::size_t i = 0; i < 5 * count; ++i) {
      mixer.AddOneOf(takes, 1, false);
      dealt.push_back(Render(mixer, 1).front() / 1000 - 1);
    }
    for (std::size_t round = 0; round < 5; ++round) {
      std::vector<int> one(dealt.begin() + std::ptrdiff_t(round * count),
                           dealt.begin() + std::ptrdiff_t((round + 1) * count));
      std::sort(one.begin(), one.end());
      for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(one[k], int(k)) << "round " << round;
    }
    if (count > 1) {
      for (std::size_t i = 1; i < dealt.size(); ++i) EXPECT_NE(dealt[i], dealt[i - 1]) << "at " << i;
    }
  }
  Mixer mixer(1, kRate);
  EXPECT_FALSE(mixer.Playing(mixer.AddOneOf({}, 1, false)));
}

// The sounds of the first winning spin of a seeded game, as the game asked for them.
struct SpinSounds {
  std::vector<SoundRecord> played, stopped;
};

SpinSounds FirstWinningSpin(GameHarness& h) {
  h.Frames(1);
  for (int spin = 0; spin < 20 && h.game()._win == 0; ++spin) {
    h.audio().Clear();
    if (!h.SpinAndSettle()) break;
  }
  EXPECT_GT(h.game()._win, 0) << "no win in twenty spins";
  return {h.audio().Played(), h.audio().Stopped()};
}

// Plays recorded sounds into a mixer at their recorded times, as the window's audio
// would: one-shots at source volume times their scale, every take the clip has offered
// to the mixer, loops until their source is stopped. `keep` picks the sounds to play.
class SpinReplay {
 public:
  explicit SpinReplay(Resources& resources) : _resources(resources) {}

  std::vector<std::int16_t> Mix(const SpinSounds& sounds, const std::function<bool(const SoundRecord&)>& keep,
                                double tail = 2.0) {
    Mixer mixer(1, kRate);
    std::vector<std::int16_t> out;
    if (sounds.played.empty()) return out;
    const double start = sounds.played.front().time;
    auto mixUntil = [&](double time) {
      const auto end = std::size_t(std::lround((time - start) * kRate));
      if (end <= out.size()) return;
      const std::size_t from = out.size();
      out.resize(end);
      mixer.Mix(out.data() + from, end - from);
    };
    std::vector<int> loops;
    auto stopped = sounds.stopped.begin();
    for (const auto& p : sounds.played) {
      for (; stopped != sounds.stopped.end() && stopped->time <= p.time; ++stopped) {
        mixUntil(stopped->time);
        for (int id : loops) mixer.Stop(id);
      }
      mixUntil(p.time);
      if (!keep(p)) continue;
      const auto& takes = Takes(p.clip);
      EXPECT_FALSE(takes.empty()) << p.clip;
      const int id = mixer.AddOneOf(takes, p.volume * p.volumeScale, p.loop);
      if (p.loop) loops.push_back(id);
    }
    for (int id : loops) mixer.Stop(id);
    mixUntil(sounds.played.back().time + tail);
    largestSum = mixer.LargestSum();
    return out;
  }

  const std::vector<Mixer::Take>& Takes(const std::string& path) {
    auto& takes = _takes[path];
    if (!takes.empty()) return takes;
    auto clip = _resources.LoadClip(path);
    if (!clip) return takes;
    for (const auto& file : clip->takes) {
      auto wav = synth::test::ReadWav(synth::test::ReadBytes(file));
      EXPECT_TRUE(wav && wav->channels == 1 && wav->sampleRate == kRate) << file;
      if (!wav) continue;
      _pcm.push_back(std::make_unique<std::vector<std::int16_t>>(std::move(wav->samples)));
      takes.push_back({_pcm.back()->data(), _pcm.back()->size()});
    }
    return takes;
  }

  float largestSum = 0;

 private:
  Resources& _resources;
  std::map<std::string, std::vector<Mixer::Take>> _takes;
  std::vector<std::unique_ptr<std::vector<std::int16_t>>> _pcm;
};

// The loudest 50 ms of a recording, as RMS in dB of full scale.
double LoudestRmsDb(const std::vector<std::int16_t>& samples) {
  const std::size_t window = kRate / 20;
  std::vector<double> energy(samples.size() + 1, 0.0);
  for (std::size_t i = 0; i < samples.size(); ++i)
    energy[i + 1] = energy[i] + double(samples[i]) * samples[i];
  double loudest = 0;
  for (std::size_t at = 0; at + window <= samples.size(); ++at)
    loudest = std::max(loudest, energy[at + window] - energy[at]);
  return 10 * std::log10(std::max(loudest / double(window), 1.0) / (32767.0 * 32767.0));
}

bool IsWin(const SoundRecord& r) {
  return r.clip == "Sounds/win";
}

TEST(Mixer, AWinningSpinsSoundsNeverClip) {
  GameHarness h;
  const auto sounds = FirstWinningSpin(h);
  ASSERT_FALSE(sounds.played.empty());
  SpinReplay replay(h.world().resources());
  const auto out = replay.Mix(sounds, [](const SoundRecord&) { return true; });
  const auto stops = std::count_if(sounds.played.begin(), sounds.played.end(),
                                   [](const SoundRecord& r) { return r.clip == "Sounds/stop"; });
  EXPECT_EQ(stops, 18);
  EXPECT_LE(PeakOf(out), kCeilingSample) << "plain sum peaked at " << replay.largestSum << " of full scale";
  std::printf("a winning spin: %zu sounds, plain sum peak %.2f of full scale, mixed peak %.2f\n",
              sounds.played.size(), replay.largestSum, PeakOf(out) / 32767.0);
}

// The chime at its volume stands 3-6 dB above the loudest moment of the reels coming to
// rest (their stops over the reel loop), each measured on the mixer's output alone, in
// every winning spin of the first thirty of a few seeded games: where the reels stop
// is drawn anew each spin, so one spin has a stop alone and the next five within 50 ms.
TEST(Mixer, EveryWinningSpinsChimeRisesAboveItsReelStops) {
  double lowest = 99, highest = -99, loudest = 0;
  int spins = 0;
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    LaunchOptions launch;
    launch.seed = seed;
    GameHarness h(launch);
    h.Frames(1);
    SpinReplay replay(h.world().resources());
    ASSERT_GE(replay.Takes("Sounds/stop").size(), 3u) << "the reel stop comes in takes";
    for (int spin = 0; spin < 30; ++spin) {
      h.audio().Clear();
      if (!h.SpinAndSettle()) break;
      if (h.game()._win == 0) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", spin " + std::to_string(spin));
      const SpinSounds sounds{h.audio().Played(), h.audio().Stopped()};
      ASSERT_TRUE(std::any_of(sounds.played.begin(), sounds.played.end(), IsWin));
      const double chime = LoudestRmsDb(replay.Mix(sounds, IsWin));
      const double stops = LoudestRmsDb(
          replay.Mix(sounds, [](const SoundRecord& r) { return r.clip == "Sounds/stop" || r.loop; }));
      const int peak = PeakOf(replay.Mix(sounds, [](const SoundRecord&) { return true; }));
      EXPECT_GE(chime - stops, 3.0) << "chime " << chime << " dBFS, stops " << stops << " dBFS";
      EXPECT_LE(chime - stops, 6.0) << "chime " << chime << " dBFS, stops " << stops << " dBFS";
      EXPECT_LT(peak, 32767) << "a sample at full scale";
      lowest = std::min(lowest, chime - stops);
      highest = std::max(highest, chime - stops);
      loudest = std::max(loudest, peak / 32767.0);
      ++spins;
    }
  }
  EXPECT_GE(spins, 60) << "too few winning spins to tell";
  std::printf("%d winning spins: the chime %.1f to %.1f dB above the reel stops (50 ms RMS), peak %.3f\n",
              spins, lowest, highest, loudest);
}

}  // namespace
}  // namespace vornix::test
