#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace vornix {
namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int MixerVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<SdlAudio> audio(new SdlAudio);
  audio->_channels.resize(size_t(Mix_AllocateChannels(kInitialChannels)));
  return audio;
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
  const std::string file = clip.file.string();
  if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
  Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
  _chunks[file] = chunk;
  return chunk;
}

void SdlAudio::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && int(_channels.size()) < kMaxChannels) {
    // Every channel is busy: open more rather than drop the sound.
    _channels.resize(size_t(Mix_AllocateChannels(int(_channels.size()) * 2)));
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0 || channel >= int(_channels.size())) return;
  Mix_Volume(channel, MixerVolume(source.Volume() * volumeScale));
  _channels[size_t(channel)] = {&source, clip.path, volumeScale, loop, oneShot};
}

void SdlAudio::Halt(const AudioSource& source, bool oneShotsToo) {
  std::erase_if(_pending, [&](const Pending& p) { return p.source == &source; });
  for (size_t i = 0; i < _channels.size(); ++i) {
    Channel& c = _channels[i];
    if (c.owner != &source || (c.oneShot && !oneShotsToo)) continue;
    Mix_HaltChannel(int(i));
    c = {};
  }
}

void SdlAudio::Play(AudioSource& source, float delay) {
  if (!source.clip) return;
  Halt(source, false);  // playing again starts the clip over
  if (delay > 0) {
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

void SdlAudio::Forget(AudioSource& source) {
  Halt(source, true);
}

void SdlAudio::VolumeChanged(AudioSource& source) {
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].owner == &source)
      Mix_Volume(int(i), MixerVolume(source.Volume() * _channels[i].volumeScale));
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
  for (const auto& p : _pending)
    if (p.source == &source) return true;
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].owner == &source && !_channels[i].oneShot && Mix_Playing(int(i))) return true;
  return false;
}

void SdlAudio::Advance(double seconds) {
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    it->remaining -= seconds;
    if (it->remaining <= 0) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Start(*p.source, *p.clip, 1, p.source->loop, false);
}

std::vector<SdlAudio::Voice> SdlAudio::Voices() const {
  std::vector<Voice> voices;
  for (size_t i = 0; i < _channels.size(); ++i) {
    const Channel& c = _channels[i];
    if (!c.owner || !Mix_Playing(int(i))) continue;
    voices.push_back({c.clip, float(Mix_Volume(int(i), -1)) / float(MIX_MAX_VOLUME), c.loop, c.oneShot});
  }
  return voices;
}

}  // namespace vornix
