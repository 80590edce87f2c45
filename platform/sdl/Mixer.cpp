/*
 * Methods that touch the voices, the decks or the limiter take the one lock first. Adding a sound
 * ends in AddLocked, which appends a voice to the list. Mix then advances those voices, adds them
 * into a float buffer, drops the finished ones and scales the buffer by a gain carried over from
 * call to call. The other methods look voices up by id, and an id whose voice has ended simply
 * finds nothing.
 */
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

namespace vornix {

// After kReleaseSeconds the remaining gap is e^-3, about 5 %. At 44100 frames a second that is
// 6615 frames, so each closes about 0.00045 of the gap.
Mixer::Mixer(int channels, int rate)
    : _channels(std::max(1, channels)),
      _release(1.f - std::exp(-3.f / (kReleaseSeconds * float(std::max(1, rate))))) {}

int Mixer::Add(const std::int16_t* samples, std::size_t frames, float gain, bool loop) {
  std::lock_guard guard(_lock);
  return AddLocked(samples, frames, gain, loop);
}

// The caller holds the lock, which is not recursive. Empty input still uses up an id but adds no
// voice, so Playing answers false for it.
int Mixer::AddLocked(const std::int16_t* samples, std::size_t frames, float gain, bool loop) {
  const int id = _nextId++;
  if (samples && frames > 0) _voices.push_back({id, samples, frames, 0, std::clamp(gain, 0.f, 1.f), loop});
  return id;
}

int Mixer::AddOneOf(std::span<const Take> takes, float gain, bool loop) {
  std::lock_guard guard(_lock);
  if (takes.empty()) return AddLocked(nullptr, 0, gain, loop);
  Deck& deck = _decks[takes.front().samples];
  // The second test catches a deck left from a call with more takes: an index past the present
  // list forces a new round. Added takes join at the next refill.
  if (deck.left.empty() || deck.left.back() >= takes.size()) {
    deck.left.resize(takes.size());
    for (std::size_t i = 0; i < deck.left.size(); ++i) deck.left[i] = i;
    std::shuffle(deck.left.begin(), deck.left.end(), _takeDraws);
    // A new round does not open with the take that closed the last one.
    if (deck.left.size() > 1 && deck.left.back() == deck.last) std::swap(deck.left.front(), deck.left.back());
  }
  deck.last = deck.left.back();
  deck.left.pop_back();
  const Take& take = takes[deck.last];
  return AddLocked(take.samples, take.frames, gain, loop);
}

Mixer::Voice* Mixer::Find(int id) {
  for (auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::Find(int id) const {
  for (const auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::SetGain(int id, float gain) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(id)) v->gain = std::clamp(gain, 0.f, 1.f);
}

void Mixer::Stop(int id) {
  std::lock_guard guard(_lock);
  std::erase_if(_voices, [&](const Voice& v) { return v.id == id; });
}

void Mixer::StopAll() {
  std::lock_guard guard(_lock);
  _voices.clear();
}

bool Mixer::Playing(int id) const {
  std::lock_guard guard(_lock);
  return Find(id) != nullptr;
}

float Mixer::Gain(int id) const {
  std::lock_guard guard(_lock);
  const Voice* v = Find(id);
  return v ? v->gain : 0.f;
}

float Mixer::LargestSum() const {
  std::lock_guard guard(_lock);
  return _largestSum;
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
  std::lock_guard guard(_lock);
  const std::size_t n = frames * std::size_t(_channels);
  _sum.assign(n, 0.f);
  for (auto& v : _voices) {
    // Brings 16-bit samples to full scale: -32768 at gain 1 becomes -1.
    const float scale = v.gain / 32768.f;
    for (std::size_t f = 0; f < frames; ++f) {
      // Testing before the read lets a loop wrap in the middle of a buffer. AddLocked admits no
      // voice of zero frames, so position 0 can be read after the wrap.
      if (v.at >= v.frames) {
        if (!v.loop) break;
        v.at = 0;
      }
      const std::int16_t* in = v.samples + v.at * std::size_t(_channels);
      for (int c = 0; c < _channels; ++c)
        _sum[f * std::size_t(_channels) + std::size_t(c)] += float(in[c]) * scale;
      ++v.at;
    }
  }
  std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.at >= v.frames; });

  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = &_sum[f * std::size_t(_channels)];
    float peak = 0;
    for (int c = 0; c < _channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    _largestSum = std::max(_largestSum, peak);
    // A peak of 1.94 needs a gain of 0.5. All channels of a frame share that gain, which keeps
    // their balance.
    const float needed = peak > kCeiling ? kCeiling / peak : 1.f;
    // Down at once, so no sample passes the ceiling; back up smoothly.
    _gain = needed < _gain ? needed : _gain + (needed - _gain) * _release;
    for (int c = 0; c < _channels; ++c) {
      const float s = std::clamp(frame[c] * _gain, -kCeiling, kCeiling);
      out[f * std::size_t(_channels) + std::size_t(c)] = std::int16_t(std::lround(s * 32767.f));
    }
  }
}

}  // namespace vornix
