#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

TEST_F(EngineTest, RecordingAudioKeepsEveryRequestWithVolumeAndDelay) {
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
  ASSERT_EQ(recording.Played().size(), 2u);
  const auto& looped = recording.Played()[0];
  EXPECT_EQ(looped.clip, "Sounds/win");
  EXPECT_FLOAT_EQ(looped.volume, 0.5f);
  EXPECT_FLOAT_EQ(looped.delay, 0.2f);
  EXPECT_TRUE(looped.loop);
  EXPECT_TRUE(recording.Played()[1].oneShot);
  EXPECT_FLOAT_EQ(recording.Played()[1].volumeScale, 0.3f);
}

TEST_F(EngineTest, UnresolvedResourcePathsGiveNothing) {
  Resources resources("/nonexistent");
  EXPECT_EQ(resources.LoadPicture("Images/bg"), nullptr);
  EXPECT_EQ(resources.LoadFont("Fonts/Rambla-Bold"), nullptr);
  EXPECT_EQ(resources.LoadClip("Sounds/button"), nullptr);
  Resources root(std::filesystem::temp_directory_path());
  EXPECT_EQ(root.LoadPicture("../etc/passwd"), nullptr);
}

}  // namespace
}  // namespace vornix::test
