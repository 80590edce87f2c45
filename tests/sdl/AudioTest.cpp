// Audio sources through SDL2_mixer on the dummy driver: what sounds, at which volume,
// and when delayed plays start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/World.h"
#include "platform/sdl/SdlAudio.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

// A WAV of silence, 16-bit mono.
void WriteWav(const fs::path& file, float seconds) {
  // The fraction of a sample is cut off: 5 seconds give 110250 samples and 220500 bytes, 0.05
  // seconds give 1102 samples and 2204 bytes.
  const std::uint32_t rate = 22050, samples = std::uint32_t(float(rate) * seconds), bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Copies the value's bytes as they lie in memory, which on a little-endian host is the order WAV
  // uses.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // This size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
  // chunk's header make 36, then the samples.
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, 44100 here; it must agree with the 2 bytes per frame and 16 bits per sample
  // written next.
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(bytes);
  std::string silence(bytes, '\0');
  out << silence;
}

// Gives each test its own audio device and a folder with a long and a very short clip. The world
// is not made in SetUp but by Source, so a test calls that before it touches the world.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before Open, since SDL picks its driver from the environment when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    audio = SdlAudio::Open(error);
    // Skipping leaves SetUp here and the test body does not run, but TearDown still does; it copes
    // with a null world and a folder that was never made.
    if (!audio) GTEST_SKIP() << "no dummy audio device: " << error;
    fs::create_directories(dir);
    WriteWav(dir / "long.wav", 5);
    WriteWav(dir / "blip.wav", 0.05f);
    longClip = std::make_shared<AudioClip>(AudioClip{"Sounds/long", dir / "long.wav", 5});
    blip = std::make_shared<AudioClip>(AudioClip{"Sounds/blip", dir / "blip.wav", 0.05f});
  }
  void TearDown() override {
    // The world goes first because its sources play through the audio; the files go last, when
    // nothing here plays them any more.
    world.reset();
    audio.reset();
    fs::remove_all(dir);
  }
  // Each call replaces the world, so a reference from an earlier call would dangle. Further
  // sources are added to the existing world instead.
  AudioSource& Source() {
    WorldOptions o;
    o.audio = audio;
    world = std::make_unique<World>(o);
    return world->CreateRoot("Game").AddAudioSource();
  }

  // The process id keeps test processes that run side by side out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("vornix-audio-" + std::to_string(::getpid()));
  std::shared_ptr<SdlAudio> audio;
  std::unique_ptr<World> world;
  std::shared_ptr<const AudioClip> longClip, blip;
};

TEST_F(SdlAudioTest, PlayStopAndVolumeReachTheMixer) {
  AudioSource& source = Source();
  source.clip = longClip;
  source.loop = true;
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  auto voices = audio->Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "Sounds/long");
  // The tolerance leaves room for SDL_mixer's whole-number volumes, which run from 0 to 128.
  EXPECT_NEAR(voices[0].volume, 0.5f, 0.01f);
  EXPECT_TRUE(voices[0].loop);
  source.SetVolume(0.25f);
  EXPECT_NEAR(audio->Voices()[0].volume, 0.25f, 0.01f);
  source.Play();  // playing again starts over on one voice
  EXPECT_EQ(audio->Voices().size(), 1u);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(audio->Voices().empty());
}

TEST_F(SdlAudioTest, OneShotsPlayAtTheSourceVolumeTimesTheirScaleBesideThePlayingClip) {
  AudioSource& source = Source();
  source.clip = longClip;
  source.SetVolume(0.8f);
  source.Play();
  source.PlayOneShot(longClip, 0.5f);
  source.PlayOneShot(longClip, 3);  // no louder than full
  auto voices = audio->Voices();
  ASSERT_EQ(voices.size(), 3u);
  // 0.8 of the source times the scale of 0.5; the playing clip is voice 0 and the one-shots follow
  // in the order they were started.
  EXPECT_NEAR(voices[1].volume, 0.4f, 0.01f);
  EXPECT_TRUE(voices[1].oneShot);
  // 0.8 times 3 would be 2.4, which is held at 1.
  EXPECT_NEAR(voices[2].volume, 1.f, 0.01f);
  source.Stop();
  EXPECT_TRUE(audio->Voices().empty());
}

TEST_F(SdlAudioTest, ADelayedPlayStartsWithTheFrameThatPassesItsDelay) {
  AudioSource& source = Source();
  source.clip = longClip;
  source.PlayDelayed(0.5f);
  EXPECT_TRUE(source.IsPlaying());  // waiting counts as playing
  // Time is passed in by hand, so no sleeping is needed: 0.3 is short of the 0.5 delay, and the
  // second step brings it to 0.6.
  audio->Advance(0.3);
  EXPECT_TRUE(audio->Voices().empty());
  audio->Advance(0.3);
  ASSERT_EQ(audio->Voices().size(), 1u);
  EXPECT_EQ(audio->PendingPlays(), 0u);

  source.Stop();
  source.PlayDelayed(0.5f);
  source.Stop();  // a stop before the delay cancels it
  audio->Advance(1);
  EXPECT_TRUE(audio->Voices().empty());
}

TEST_F(SdlAudioTest, ClipsEndDestroyedSourcesFallSilentAndMissingFilesPlayNothing) {
  AudioSource& source = Source();
  source.clip = blip;
  source.Play();
  // Here the clip runs in real time. The loop ends as soon as it has played out and gives up after
  // about 3 seconds, so a clip that never ends fails the test instead of hanging it.
  for (int i = 0; i < 300 && source.IsPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(source.IsPlaying());

  source.clip = longClip;
  source.Play();
  ASSERT_EQ(audio->Voices().size(), 1u);
  // The source dies with its node, so from here on only the audio may be asked, not the reference.
  world->DestroyImmediate(world->Find("Game"));
  EXPECT_TRUE(audio->Voices().empty());

  AudioSource& other = world->CreateRoot("Other").AddAudioSource();
  other.clip = std::make_shared<AudioClip>(AudioClip{"Sounds/none", dir / "none.wav", 0});
  other.Play();
  other.PlayOneShot(other.clip, 1);
  EXPECT_FALSE(other.IsPlaying());
  EXPECT_TRUE(audio->Voices().empty());
}

// The browser's sounds arrive after the game has started: one played before its file
// is there is silent, and plays once the file has come; a file that is there but is
// no sound stays silent.
TEST_F(SdlAudioTest, ASoundWhoseFileComesLaterPlaysOnceItIsThere) {
  AudioSource& source = Source();
  source.clip = std::make_shared<AudioClip>(AudioClip{"Sounds/later", dir / "later.wav", 5});
  source.Play();
  EXPECT_TRUE(audio->Voices().empty());
  WriteWav(dir / "later.wav", 5);
  // The same clip object is played again: a file that was missing is looked for anew, unlike one
  // that was found but could not be loaded.
  source.Play();
  EXPECT_EQ(audio->Voices().size(), 1u);

  AudioSource& broken = world->CreateRoot("Broken").AddAudioSource();
  broken.clip = std::make_shared<AudioClip>(AudioClip{"Sounds/broken", dir / "broken.wav", 5});
  // The temporary stream closes at the end of the statement, so the text is on disk before Play
  // looks for it.
  std::ofstream(dir / "broken.wav") << "not a sound";
  broken.Play();
  WriteWav(dir / "broken.wav", 5);  // loaded once: a broken file is not read again
  broken.Play();
  EXPECT_FALSE(broken.IsPlaying());
}

}  // namespace
}  // namespace vornix
