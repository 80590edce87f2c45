#pragma once
// Audio sources and the backend that plays them. Sources are owned by nodes; the
// backend is chosen by the host (SDL2_mixer on the desktop, recording when headless).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Resources.h"

namespace vornix {

class AudioSource;
struct Time;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source, float delay) = 0;
  virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void VolumeChanged(AudioSource& /*source*/) {}
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  virtual void Forget(AudioSource& /*source*/) {}  // the source is being destroyed

  // The clock of the world that plays through this backend, for backends that stamp
  // what they play; the world sets it while it lives.
  void KeepTime(const Time* time) { _time = time; }
  const Time* KeptTime() const { return _time; }

 private:
  const Time* _time = nullptr;
};

class AudioSource : public Object {
 public:
  AudioSource(AudioBackend* backend, std::string owner) : _backend(backend), _owner(std::move(owner)) {}
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float Volume() const { return _volume; }
  void SetVolume(float volume);
  void Play() { PlayDelayed(0); }
  void PlayDelayed(float delay);
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;
  const std::string& Owner() const { return _owner; }  // name of the node it sits on

 private:
  AudioBackend* _backend;
  std::string _owner;
  float _volume = 1;
};

// Plays nothing and records every request, for tests and dumps.
struct SoundRecord {
  std::string clip;       // resource path
  std::string source;     // owner node's name
  float volume = 1;       // source volume at the time
  float volumeScale = 1;  // one-shot scale (1 for Play)
  float delay = 0;
  bool loop = false;
  bool oneShot = false;
  long frame = 0;
  double time = 0;
};

class RecordingAudio : public AudioBackend {
 public:
  // Stamps every record with the kept time's frame and game time (none: zero).
  void Play(AudioSource& source, float delay) override;
  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Forget(AudioSource& source) override;

  const std::vector<SoundRecord>& Played() const { return _played; }
  // Every stop request, stamped like a play (the clip is the source's at the time).
  const std::vector<SoundRecord>& Stopped() const { return _stopped; }
  int StopCount() const { return _stops; }
  void Clear() {
    _played.clear();
    _stopped.clear();
    _stops = 0;
  }

 private:
  std::vector<SoundRecord> _played;
  std::vector<SoundRecord> _stopped;
  std::vector<const AudioSource*> _playing;
  int _stops = 0;
};

}  // namespace vornix
