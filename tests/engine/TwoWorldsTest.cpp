// Two worlds alive at once: whatever a node or a component does reaches its own
// world, whichever world was made last or is stepped.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/World.h"

namespace vornix::test {
namespace {

class Waiter : public Component {
 public:
  long resumedAt = -1;  // the frame of its own world the wait ended in
  Task Wait(float seconds) {
    co_await Seconds(seconds);
    resumedAt = world().time.frameCount;
  }
};

struct TwoWorlds {
  std::shared_ptr<RecordingAudio> firstAudio = std::make_shared<RecordingAudio>();
  std::shared_ptr<RecordingAudio> secondAudio = std::make_shared<RecordingAudio>();
  World first{Options(firstAudio)};
  World second{Options(secondAudio)};  // made last

  static WorldOptions Options(std::shared_ptr<RecordingAudio> audio) {
    WorldOptions options;
    options.audio = std::move(audio);
    return options;
  }
};

TEST(TwoWorlds, ANodeAndItsComponentsReachTheWorldTheyAreIn) {
  TwoWorlds w;
  Node& root = w.first.CreateRoot("Root");
  Node& child = *root.AddChild(std::make_unique<Node>("Child"));
  auto& waiter = child.AddComponent<Waiter>();
  EXPECT_EQ(child.world(), &w.first);
  EXPECT_EQ(&waiter.world(), &w.first);

  // A wait started between frames counts the first world's time only.
  waiter.StartTask(waiter.Wait(0.5f));
  for (int i = 0; i < 100; ++i) w.second.RunFrame(0.1);
  EXPECT_EQ(waiter.resumedAt, -1);
  for (int i = 0; i < 6; ++i) w.first.RunFrame(0.1);
  EXPECT_EQ(waiter.resumedAt, 5);

  // Sounds go to the first world's audio, stamped with its frame.
  AudioSource& source = child.AddAudioSource();
  auto clip = std::make_shared<AudioClip>();
  clip->path = "Sounds/one";
  source.clip = clip;
  source.Play();
  ASSERT_EQ(w.firstAudio->Played().size(), 1u);
  EXPECT_EQ(w.firstAudio->Played()[0].frame, 6);
  EXPECT_TRUE(w.secondAudio->Played().empty());

  // A root's path counts equal names among its own world's roots.
  w.second.CreateRoot("Root");
  Node& twin = w.first.CreateRoot("Root");
  EXPECT_EQ(twin.Path(), "Root[1]");
  EXPECT_EQ(w.second.Roots().back()->Path(), "Root");

  // A node moved out from under its parent becomes a root of its own world.
  ASSERT_TRUE(child.SetParent(nullptr));
  EXPECT_EQ(w.first.Roots().back().get(), &child);
  EXPECT_EQ(w.second.Roots().size(), 1u);

  // Destroyed at the end of its own world's frame.
  Destroy(&child);
  w.second.RunFrame(0.1);
  EXPECT_EQ(w.first.Find("Child"), &child);
  w.first.RunFrame(0.1);
  EXPECT_EQ(w.first.Find("Child"), nullptr);
}

TEST(TwoWorlds, ANodeBuiltApartJoinsTheWorldItIsAddedTo) {
  TwoWorlds w;
  auto built = std::make_unique<Node>("Built");
  Node& inner = *built->AddChild(std::make_unique<Node>("Inner"));
  EXPECT_EQ(inner.world(), nullptr);
  Node& root = w.second.AddRoot(std::move(built));
  EXPECT_EQ(root.world(), &w.second);
  EXPECT_EQ(inner.world(), &w.second);
}

}  // namespace
}  // namespace vornix::test
