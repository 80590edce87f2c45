/*
 * Passes a source's requests to its backend, if it has one, and implements the backend that only
 * records them. AudioSource filters first: a play without a clip is not forwarded, so
 * RecordingAudio::Play may dereference the clip. The recorder keeps the logs of requests apart
 * from the list of sources that count as playing.
 */
#include "platform/engine/Audio.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace vornix {

// The recorder lists sources by raw pointer, so a dying source must take itself out. The backend
// has to outlive its sources.
AudioSource::~AudioSource() {
  if (_backend) _backend->Forget(*this);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.f, 1.f);
  if (_backend) _backend->VolumeChanged(*this);
}

void AudioSource::PlayDelayed(float delay) {
  if (_backend && clip) _backend->Play(*this, std::max(0.f, delay));
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (_backend && oneShot) _backend->PlayOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::Stop() {
  if (_backend) _backend->Stop(*this);
}

bool AudioSource::IsPlaying() const {
  return _backend && _backend->IsPlaying(*this);
}

namespace {
SoundRecord Stamp(const Time* time, SoundRecord r) {
  if (time) {
    r.frame = time->frameCount;
    r.time = time->gameTime;
  }
  return r;
}
}  // namespace

void RecordingAudio::Play(AudioSource& source, float delay) {
  _played.push_back(
      Stamp(KeptTime(), {source.clip->path, source.Owner(), source.Volume(), 1, delay, source.loop, false}));
  // A source is listed once however often it is played, and stays listed until Stop or Forget,
  // even if it does not loop.
  if (std::find(_playing.begin(), _playing.end(), &source) == _playing.end()) _playing.push_back(&source);
}

// One-shots leave _playing alone, so they do not affect IsPlaying.
void RecordingAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  _played.push_back(
      Stamp(KeptTime(), {clip.path, source.Owner(), source.Volume(), volumeScale, 0, false, true}));
}

// Logs the request even when the source was not playing; without a clip the path is empty.
void RecordingAudio::Stop(AudioSource& source) {
  ++_stops;
  _stopped.push_back(Stamp(KeptTime(), {source.clip ? source.clip->path : "", source.Owner(), source.Volume(),
                                        1, 0, source.loop, false}));
  Forget(source);
}

bool RecordingAudio::IsPlaying(const AudioSource& source) const {
  return std::find(_playing.begin(), _playing.end(), &source) != _playing.end();
}

void RecordingAudio::Forget(AudioSource& source) {
  std::erase(_playing, &source);
}

}  // namespace vornix
