#pragma once
// Sums the sounding voices (16-bit interleaved PCM, already in the output's format) in
// floating point and passes the sum through a peak limiter, so that any number of
// sounds at once never clips: where the sum would pass the ceiling the gain drops at
// once to hold it there, then recovers over the release time.
//
// A sound made in several takes (a reel stop) is played as one of them, picked by the
// mixer's own generator, so that many at once do not add up in step and the game's
// draws stay untouched.
//
// Voices are added, changed and stopped on the main thread while the audio thread
// mixes; one lock guards the voice list.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <span>
#include <vector>

namespace vornix {

class Mixer {
 public:
  static constexpr float kCeiling = 0.97f;         // of full scale, about -0.3 dB
  static constexpr float kReleaseSeconds = 0.15f;  // the gain is 95 % of the way back after it

  struct Take {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
  };

  Mixer(int channels, int rate);

  // The samples must stay valid until the voice ends or is stopped. Returns its id.
  int Add(const std::int16_t* samples, std::size_t frames, float gain, bool loop);
  // Plays one of the takes of a sound. Takes are dealt like a shuffled deck, every take
  // once before any comes again, so sounds started together differ as far as the takes
  // allow. The deck is kept per sound, known by its first take.
  int AddOneOf(std::span<const Take> takes, float gain, bool loop);
  void SetGain(int id, float gain);
  void Stop(int id);
  void StopAll();
  bool Playing(int id) const;
  float Gain(int id) const;  // 0 once it has ended

  // Fills `frames` frames of interleaved output.
  void Mix(std::int16_t* out, std::size_t frames);
  // The largest sum the limiter has seen, in full scales (above 1 the plain sum would clip).
  float LargestSum() const;
  int channels() const { return _channels; }

 private:
  struct Voice {
    int id = 0;
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0, at = 0;
    float gain = 1;
    bool loop = false;
  };
  Voice* Find(int id);
  const Voice* Find(int id) const;
  int AddLocked(const std::int16_t* samples, std::size_t frames, float gain, bool loop);

  const int _channels;
  const float _release;  // share of the way back to the needed gain per frame
  mutable std::mutex _lock;
  std::vector<Voice> _voices;
  std::vector<float> _sum;
  float _gain = 1;
  float _largestSum = 0;
  int _nextId = 1;
  std::minstd_rand _takeDraws{0x5709u};  // the mixer's own, never the game's
  struct Deck {
    std::vector<std::size_t> left;  // takes not yet dealt, dealt from the back
    std::size_t last = 0;
  };
  std::map<const std::int16_t*, Deck> _decks;  // by the sound's first take
};

}  // namespace vornix
