/*
 * Opens an audio device on the first driver that works and lets its callback pull sound from the
 * Mixer. A play goes through Start, which loads the clip's takes, hands them to the Mixer and
 * records the voice id with its source. The audio thread enters through Fill and touches the Mixer
 * alone. The lists of channels, waiting plays and chunks have no lock, so the other methods belong
 * on one thread. Voices end inside the Mixer, and the channel list catches up in ForgetEnded.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sdl/AudioDrivers.h"

namespace vornix {
namespace {
constexpr int kRate = 44100, kChannels = 2, kBufferFrames = 1024;

float MixerVolume(float volume) {
  return std::clamp(volume, 0.f, 1.f);
}

// Opens the mixer's device on SDL's current driver choice.
bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // 16-bit stereo whatever the device takes (SDL converts), so the clips SDL2_mixer
  // decodes are in the one format our mixer sums.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0)
    return true;
  // The audio subsystem is shut down again so that the next attempt initialises it anew and reads
  // the new driver hint.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  QuietAudioLibraryErrors();
  bool isOpen = false;
  const std::vector<std::string> drivers = AudioDriverOrder();
  // With no preferred order, SDL chooses the driver itself.
  if (drivers.empty()) isOpen = OpenDevice();
  for (const auto& driver : drivers) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if ((isOpen = OpenDevice())) break;
  }
  if (!isOpen) {
    error = "no audio device";
    return nullptr;
  }
  int rate = kRate, channels = kChannels;
  Uint16 format = AUDIO_S16SYS;
  // The device may have changed the rate, and the Mixer derives its release from the real one.
  Mix_QuerySpec(&rate, &format, &channels);
  std::shared_ptr<SdlAudio> audio(new SdlAudio);
  audio->_mixer = std::make_unique<Mixer>(channels, rate);
  Mix_HookMusic(&SdlAudio::Fill, audio->_mixer.get());
  return audio;
}

void SdlAudio::Fill(void* mixer, unsigned char* stream, int bytes) {
  auto* m = static_cast<Mixer*>(mixer);
  // A frame is one sample per channel: 4096 bytes of 16-bit stereo are 1024 frames.
  const auto frames = std::size_t(bytes) / (sizeof(std::int16_t) * std::size_t(m->channels()));
  m->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

SdlAudio::~SdlAudio() {
  // The device stops calling the mixer before the clips its voices read are freed.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  _mixer.reset();
  for (auto& [file, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Quits SDL altogether just when no other subsystem is still in use.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudio::Chunk(const std::filesystem::path& path) {
  const std::string file = path.string();
  // A stored nullptr is returned too, so a file that failed to load is not decoded again.
  if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
  Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
  // A file that is not there yet (the browser fetches its sounds after the first frame)
  // is looked for again the next time it is played; one that is there but does not
  // load is not.
  std::error_code error;
  if (chunk || file.empty() || std::filesystem::exists(path, error)) _chunks[file] = chunk;
  return chunk;
}

// Drops the records of voices the Mixer no longer has.
void SdlAudio::ForgetEnded() {
  std::erase_if(_channels, [&](const Channel& c) { return !_mixer->Playing(c.voice); });
}

void SdlAudio::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
  // The clip's own file first, then the other takes that load.
  std::vector<Mixer::Take> takes;
  auto addTake = [&](const std::filesystem::path& file) {
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return;
    const std::size_t frames = chunk->alen / (sizeof(std::int16_t) * std::size_t(_mixer->channels()));
    takes.push_back({reinterpret_cast<const std::int16_t*>(chunk->abuf), frames});
  };
  addTake(clip.file);
  // Without the clip's own file nothing plays, even if other takes would load. It also stays first
  // in the list, and the Mixer knows the deck by that first take.
  if (takes.empty()) return;
  for (std::size_t i = 1; i < clip.takes.size(); ++i) addTake(clip.takes[i]);
  ForgetEnded();
  int voice = _mixer->AddOneOf(takes, MixerVolume(source.Volume() * volumeScale), loop);
  // A clip of zero frames gets an id but no voice, so it is not recorded.
  if (_mixer->Playing(voice)) _channels.push_back({voice, &source, clip.path, volumeScale, loop, oneShot});
}

// Removes the source's waiting play as well as its voices. With oneShotsToo false, its one-shots
// sound on.
void SdlAudio::Halt(const AudioSource& source, bool oneShotsToo) {
  std::erase_if(_pending, [&](const Pending& p) { return p.source == &source; });
  std::erase_if(_channels, [&](const Channel& c) {
    if (c.owner != &source || (c.oneShot && !oneShotsToo)) return false;
    _mixer->Stop(c.voice);
    return true;
  });
}

void SdlAudio::Play(AudioSource& source, float delay) {
  if (!source.clip) return;
  Halt(source, false);  // playing again starts the clip over
  if (delay > 0) {
    // The clip is held by shared ownership, but the source is a plain pointer: it must outlive the
    // wait or be passed to Forget first. As Halt has just run, a source has at most one waiting
    // play.
    _pending.push_back({&source, source.clip, double(delay)});
    return;
  }
  Start(source, *source.clip, 1, source.loop, false);
}

void SdlAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  Start(source, clip, volumeScale, false, true);
}

void SdlAudio::Stop(AudioSource& source) {
  Halt(source, true);
}

// Afterwards neither list points to the source, so it can be destroyed.
void SdlAudio::Forget(AudioSource& source) {
  Halt(source, true);
}

void SdlAudio::VolumeChanged(AudioSource& source) {
  // Each voice keeps its own scale: a source volume of 0.5 and a one-shot scale of 0.4 give a gain
  // of 0.2.
  for (const auto& c : _channels)
    if (c.owner == &source) _mixer->SetGain(c.voice, MixerVolume(source.Volume() * c.volumeScale));
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
  // A play still waiting for its delay counts as playing, while one-shots do not.
  for (const auto& p : _pending)
    if (p.source == &source) return true;
  for (const auto& c : _channels)
    if (c.owner == &source && !c.oneShot && _mixer->Playing(c.voice)) return true;
  return false;
}

void SdlAudio::Advance(double seconds) {
  ForgetEnded();
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    // A delay of 0.5 with ticks of 0.2 leaves 0.3, then 0.1, and starts on the third tick.
    it->remaining -= seconds;
    if (it->remaining <= 0) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  // The clip is the one set when Play was called, but volume and loop are read from the source
  // now.
  for (auto& p : due) Start(*p.source, *p.clip, 1, p.source->loop, false);
}

std::vector<SdlAudio::Voice> SdlAudio::Voices() const {
  std::vector<Voice> voices;
  for (const auto& c : _channels) {
    // A voice may have ended on the audio thread since the last ForgetEnded, and this const method
    // skips it instead of removing it.
    if (!_mixer->Playing(c.voice)) continue;
    voices.push_back({c.clip, _mixer->Gain(c.voice), c.loop, c.oneShot});
  }
  return voices;
}

}  // namespace vornix
