#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/synth/WavReader.h"
#include "tools/synth/SoundSet.h"
#include "tools/synth/Wav.h"

namespace vornix::synth {
namespace {

struct Expected {
  const char* fileName;
  double minSeconds;
  double maxSeconds;
  bool isLoop;
};

// The files the game loads under Sounds/, with the length each one should have.
constexpr Expected expected[] = {
    {"button.wav", 0.04, 0.08, false}, {"stop.wav", 0.09, 0.15, false},   {"stop.2.wav", 0.09, 0.15, false},
    {"stop.3.wav", 0.09, 0.15, false}, {"stop.4.wav", 0.09, 0.15, false}, {"win.wav", 1.0, 1.4, false},
    {"credit.wav", 0.05, 0.09, false}, {"reel_0.wav", 0.9, 1.1, true},    {"reel_1.wav", 0.9, 1.1, true},
    {"reel_2.wav", 0.9, 1.1, true},
};

const std::vector<Sound>& Sounds() {
  static const auto sounds = SynthAll();
  return sounds;
}

std::vector<std::int16_t> Pcm(const Sound& sound) {
  const auto wav = test::ReadWav(EncodeWav(sound.samples));
  return wav ? wav->samples : std::vector<std::int16_t>{};
}

// A loop joins cleanly when the step from its last sample to its first is no
// bigger than the steps around the join (a click stands out many times over).
bool IsSeamless(const Samples& loop) {
  const int size = static_cast<int>(loop.size());
  const auto step = [&](int i) { return std::fabs(loop[(i + 1) % size] - loop[i % size]); };
  float around = 0;
  for (int i = size - 32; i < size + 32; ++i) {
    if (i != size - 1) around = std::max(around, step(i));
  }
  return step(size - 1) <= 1.5f * around;
}

Samples Sine(double cycles, int size) {
  Samples out(size);
  for (int i = 0; i < size; ++i)
    out[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * cycles * i / size));
  return out;
}

TEST(SynthSounds, HoldsExactlyTheFilesTheGameLoads) {
  std::vector<std::string> names;
  for (const auto& e : expected) names.emplace_back(e.fileName);
  EXPECT_EQ(SoundFileNames(), names);
  ASSERT_EQ(Sounds().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Sounds()[i].fileName, names[i]);
    EXPECT_EQ(Sounds()[i].isLoop, expected[i].isLoop) << names[i];
  }
}

// The build only tracks (and regenerates) the files its fragment names.
TEST(SynthSounds, BuildFragmentListsEveryFile) {
  std::ifstream file(VORNIX_SOUNDS_CMAKE);
  ASSERT_TRUE(file) << VORNIX_SOUNDS_CMAKE;
  std::stringstream text;
  text << file.rdbuf();
  std::smatch list;
  const std::string source = text.str();
  ASSERT_TRUE(std::regex_search(source, list, std::regex(R"(set\(VORNIX_SOUND_NAMES([^)]*)\))")));
  std::vector<std::string> listed;
  std::istringstream words(list[1].str());
  for (std::string word; words >> word;) listed.push_back(word);
  EXPECT_EQ(listed, SoundFileNames());
}

TEST(SynthSounds, EverySoundHasItsLengthAndHeadroom) {
  ASSERT_EQ(Sounds().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& sound = Sounds()[i];
    SCOPED_TRACE(sound.fileName);
    const double seconds = SecondsOf(sound.samples);
    EXPECT_GE(seconds, expected[i].minSeconds);
    EXPECT_LE(seconds, expected[i].maxSeconds);
    // Measured on what lands in the file, after rounding to 16 bits.
    const auto pcm = Pcm(sound);
    ASSERT_EQ(pcm.size(), sound.samples.size());
    int peak = 0;
    for (auto s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 0.9 * 32767);
    // The softest are the reel stop's takes, about 0.012, which land over the loop.
    EXPECT_GT(Rms(sound.samples), 0.008) << "audible, not silence";
  }
}

TEST(SynthSounds, OneShotsBeginAndEndInSilence) {
  for (const auto& sound : Sounds()) {
    if (sound.isLoop) continue;
    SCOPED_TRACE(sound.fileName);
    const auto pcm = Pcm(sound);
    ASSERT_FALSE(pcm.empty());
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    // The fade-in ramps up: no big jump within the first millisecond.
    for (std::size_t i = 1; i < 44; ++i) EXPECT_LT(std::abs(pcm[i] - pcm[i - 1]), 0.1 * 32767) << "at " << i;
  }
}

TEST(SynthSounds, SeamCheckTellsAWholeNumberOfCyclesFromABrokenOne) {
  EXPECT_TRUE(IsSeamless(Sine(441, 44100)));
  EXPECT_FALSE(IsSeamless(Sine(440.25, 44100)));
}

TEST(SynthSounds, ReelLoopsJoinWithoutAStepAndDiffer) {
  std::vector<const Samples*> loops;
  for (const auto& sound : Sounds()) {
    if (!sound.isLoop) continue;
    SCOPED_TRACE(sound.fileName);
    EXPECT_TRUE(IsSeamless(sound.samples));
    loops.push_back(&sound.samples);
  }
  ASSERT_EQ(loops.size(), 3u);
  EXPECT_NE(*loops[0], *loops[1]);
  EXPECT_NE(*loops[1], *loops[2]);
  EXPECT_NE(*loops[0], *loops[2]);
}

// The credit tick repeats every 30 ms during a count-up: it must have died
// down before the next one, or the ticks pile up into a drone, and it must
// stay mellow.
TEST(SynthSounds, CreditTickStaysCleanWhenRepeatedQuickly) {
  const auto it = std::find_if(Sounds().begin(), Sounds().end(),
                               [](const Sound& s) { return s.fileName == "credit.wav"; });
  ASSERT_NE(it, Sounds().end());
  const auto& tick = it->samples;
  ASSERT_GE(tick.size(), static_cast<std::size_t>(SamplesFor(0.040)));

  const auto window = [&](double from, double to) {
    return Rms(Samples(tick.begin() + SamplesFor(from), tick.begin() + SamplesFor(to)));
  };
  EXPECT_LT(window(0.030, 0.040), 0.35 * window(0.0, 0.010));

  // Brightness as the power-weighted mean frequency (a plain DFT): most of the
  // energy sits well below the shrill range.
  const int n = static_cast<int>(tick.size());
  double weighted = 0, total = 0;
  for (int k = 1; k < n / 2; ++k) {
    double re = 0, im = 0;
    for (int i = 0; i < n; ++i) {
      const double w = 2 * std::numbers::pi * k * i / n;
      re += tick[i] * std::cos(w);
      im -= tick[i] * std::sin(w);
    }
    const double power = re * re + im * im;
    weighted += power * k * SampleRate / n;
    total += power;
  }
  ASSERT_GT(total, 0);
  EXPECT_LT(weighted / total, 4000.0);
}

// The game plays a reel stop at full volume and the win chime at 0.3, right after the
// last stop: the chime must not drown under the stops.
TEST(SynthSounds, TheWinChimeAtItsVolumeHoldsItsOwnAgainstAReelStop) {
  auto loudest = [](const Samples& s, float volume) {  // RMS of the loudest 50 ms
    const int window = SamplesFor(0.050);
    double best = 0;
    for (int at = 0; at + window <= int(s.size()); at += window / 4) {
      double sum = 0;
      for (int i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
      best = std::max(best, std::sqrt(sum / window));
    }
    return best * volume;
  };
  const auto find = [](const char* name) {
    for (const auto& sound : Sounds())
      if (sound.fileName == name) return sound.samples;
    return Samples{};
  };
  const double stop = loudest(find("stop.wav"), 1.0), win = loudest(find("win.wav"), 0.3f);
  ASSERT_GT(stop, 0);
  EXPECT_GT(20 * std::log10(win / stop), -6.0) << "stop " << stop << ", win " << win;
}

// The mixer plays any take of the reel stop in its place: the takes must differ (or the
// pile-up of stops landing together is back), yet stay a few per cent apart in length
// and equally loud, so the pick changes neither the character nor the balance.
TEST(SynthSounds, ReelStopTakesDifferALittleAndAreEquallyLoud) {
  std::vector<const Sound*> takes;
  for (const auto& sound : Sounds())
    if (sound.fileName.starts_with("stop.")) takes.push_back(&sound);
  ASSERT_GE(takes.size(), 3u);
  ASSERT_EQ(takes.front()->fileName, "stop.wav");
  const double length = SecondsOf(takes.front()->samples);
  const double loudness = LoudestRms(takes.front()->samples, 0.050);
  for (std::size_t i = 1; i < takes.size(); ++i) {
    SCOPED_TRACE(takes[i]->fileName);
    EXPECT_NE(takes[i]->samples, takes.front()->samples);
    const double stretch = SecondsOf(takes[i]->samples) / length;
    EXPECT_GT(std::fabs(stretch - 1), 0.02);
    EXPECT_LT(std::fabs(stretch - 1), 0.12);
    EXPECT_NEAR(20 * std::log10(LoudestRms(takes[i]->samples, 0.050) / loudness), 0.0, 0.25);
  }
}

TEST(SynthSounds, OutputIsTheSameEveryRun) {
  const auto again = SynthAll();
  ASSERT_EQ(again.size(), Sounds().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    // Compared whole, so a mismatch does not print thousands of bytes.
    EXPECT_TRUE(EncodeWav(again[i].samples) == EncodeWav(Sounds()[i].samples)) << again[i].fileName;
  }
}

}  // namespace
}  // namespace vornix::synth
