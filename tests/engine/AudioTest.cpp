/*
 * Checks what leaves the engine when a sound is played or a file cannot be loaded. The first test
 * plays through an AudioSource and reads back the requests its world's audio backend has stored.
 * The second loads from a temporary folder and compares the exact lines handed to the report
 * callback.
 */
#include <fstream>

#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

TEST_F(EngineTest, RecordingAudioKeepsEveryRequestWithVolumeAndDelay) {
  // This cast is unchecked, so it holds only while the fixture's world is built with a
  // RecordingAudio backend.
  auto& recording = static_cast<RecordingAudio&>(world.audio());
  auto clip = std::make_shared<AudioClip>(AudioClip{"Sounds/win", {}, 1});
  Node& root = world.CreateRoot("Game");
  AudioSource& source = root.AddAudioSource();
  source.clip = clip;
  source.SetVolume(0.5f);
  source.loop = true;
  source.PlayDelayed(0.2f);
  EXPECT_TRUE(source.IsPlaying());
  source.PlayOneShot(clip, 0.3f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot(nullptr, 1);  // an unresolved clip plays nothing
  // Only the delayed play and the first one-shot are stored: Stop removes no earlier entry, and
  // neither it nor the null clip adds one.
  ASSERT_EQ(recording.Played().size(), 2u);
  const auto& looped = recording.Played()[0];
  EXPECT_EQ(looped.clip, "Sounds/win");
  EXPECT_FLOAT_EQ(looped.volume, 0.5f);
  EXPECT_FLOAT_EQ(looped.delay, 0.2f);
  EXPECT_TRUE(looped.loop);
  EXPECT_TRUE(recording.Played()[1].oneShot);
  EXPECT_FLOAT_EQ(recording.Played()[1].volumeScale, 0.3f);
}

// Each missing or unreadable file is told once, naming it, however often it is asked for.
TEST_F(EngineTest, UnresolvedResourcePathsGiveNothingAndAreToldOnce) {
  const auto folder = MakeTempFolder("vornix-resources");
  std::filesystem::create_directories(folder / "Images");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // first load.
  std::ofstream(folder / "Images" / "box.png") << "not a picture";
  std::vector<std::string> lines;
  Resources resources(folder, [&lines](const std::string& line) { lines.push_back(line); });
  // Eight failing loads must yield four lines, so the second pass proves that a failure is
  // remembered per file.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(resources.LoadPicture("Images/bg"), nullptr);
    EXPECT_EQ(resources.LoadPicture("Images/box"), nullptr);
    EXPECT_EQ(resources.LoadFont("Fonts/Rambla-Bold"), nullptr);
    EXPECT_EQ(resources.LoadClip("Sounds/button"), nullptr);
  }
  const std::string in = " in " + folder.string() + " ";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "the picture Images/bg.png" + in + "is missing; reinstall the game",
                       "the picture Images/box.png" + in + "is not a PNG file; reinstall the game",
                       "the font Fonts/Rambla-Bold.ttf" + in + "is missing; reinstall the game",
                       "the sound Sounds/button.wav" + in + "is missing; reinstall the game",
                   }));
  Resources root(std::filesystem::temp_directory_path());
  EXPECT_EQ(root.LoadPicture("../etc/passwd"), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vornix::test
