#pragma once
// Plays the engine's audio sources on SDL2_mixer's device. SDL2_mixer opens the device
// and decodes the clips (loaded by file on first use and kept); the voices are summed by
// our own limiting mixer, fed to the device through the mixer's music hook, because
// SDL2_mixer's own channels clip where several loud sounds meet. A clip made in several
// takes plays one of them, picked by the mixer. A delayed play waits
// for the host's frame tick, so it starts on the main thread with the frame that
// passes its delay.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/sdl/Mixer.h"

struct Mix_Chunk;

namespace vornix {

class SdlAudio : public AudioBackend {
 public:
  // nullptr with the reason when no audio device can be opened.
  static std::shared_ptr<SdlAudio> Open(std::string& error);
  ~SdlAudio() override;

  void Play(AudioSource& source, float delay) override;
  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Stop(AudioSource& source) override;
  void VolumeChanged(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Forget(AudioSource& source) override;

  // Starts the delayed plays whose delay has passed; called once per frame.
  void Advance(double seconds);

  // What is sounding now, for checks and debugging.
  struct Voice {
    std::string clip;
    float volume = 1;  // 0..1 as given to the mixer
    bool loop = false;
    bool oneShot = false;
  };
  std::vector<Voice> Voices() const;
  size_t PendingPlays() const { return _pending.size(); }
  const Mixer& mixer() const { return *_mixer; }

 private:
  SdlAudio() = default;
  struct Channel {
    int voice = 0;  // the mixer's id
    const AudioSource* owner = nullptr;
    std::string clip;
    float volumeScale = 1;
    bool loop = false;
    bool oneShot = false;
  };
  struct Pending {
    AudioSource* source;
    std::shared_ptr<const AudioClip> clip;
    double remaining;
  };
  Mix_Chunk* Chunk(const std::filesystem::path& file);
  void Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  void Halt(const AudioSource& source, bool oneShotsToo);
  void ForgetEnded();
  static void Fill(void* mixer, unsigned char* stream, int bytes);

  std::unique_ptr<Mixer> _mixer;
  std::map<std::string, Mix_Chunk*> _chunks;  // by file; nullptr when it did not load
  std::vector<Channel> _channels;             // voices started and not yet seen to end
  std::vector<Pending> _pending;
};

}  // namespace vornix
