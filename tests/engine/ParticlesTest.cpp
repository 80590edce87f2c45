// The pooled particle effect: a fixed pool made once, flights that end where and when
// they should, a full pool that drops an emission, and a burst that cleans up after
// itself.
#include <gtest/gtest.h>

#include "platform/engine/Particles.h"
#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

class ParticlesTest : public EngineTest {
 protected:
  ParticleEffect& Effect(int capacity) {
    Node& at = world.CreateRoot("Effect");
    return at.AddComponent<ParticleEffect>(capacity, ParticleLook{{}, {10, 10}, 12, 0.25f}, 7u);
  }
  static int ActiveChildren(const Node& node) {
    int n = 0;
    for (const auto& child : node.Children()) n += child->activeSelf();
    return n;
  }
};

TEST_F(ParticlesTest, ThePoolIsMadeOnceAndAFullPoolDropsTheEmission) {
  ParticleEffect& effect = Effect(3);
  Node& node = effect.node();
  ASSERT_EQ(node.Children().size(), 3u);
  const Node* first = node.Children()[0].get();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(effect.Emit({.lifetime = 1}));
  EXPECT_FALSE(effect.Emit({.lifetime = 1}));
  Frames(10);
  EXPECT_EQ(ActiveChildren(node), 3);
  Frames(60);  // past every lifetime: the same nodes wait, hidden, for the next flight
  EXPECT_EQ(effect.Live(), 0);
  EXPECT_EQ(ActiveChildren(node), 0);
  ASSERT_EQ(node.Children().size(), 3u);
  EXPECT_EQ(node.Children()[0].get(), first);
  EXPECT_TRUE(effect.Emit({.lifetime = 1}));
  for (const auto& child : node.Children()) EXPECT_FALSE(child->GetImage()->raycastTarget);
}

TEST_F(ParticlesTest, FlightsFollowTheirLaw) {
  ParticleEffect& effect = Effect(2);
  effect.gravity = {0, -100};
  ParticleLaunch thrown{.from = {0, 0}, .velocity = {10, 50}, .lifetime = 2};
  ParticleLaunch aimed{
      .from = {-50, 0}, .control = {0, 100}, .to = {50, -20}, .aimed = true, .lifetime = 1, .delay = 0.5f};
  ASSERT_TRUE(effect.Emit(thrown));
  ASSERT_TRUE(effect.Emit(aimed));
  Node& a = *effect.node().Children()[0];
  Node& b = *effect.node().Children()[1];
  Frames(29, 1.0 / 60);  // just under 0.5 s: the aimed one has not shown yet
  const float t = 29.0f / 60;
  EXPECT_NEAR(a.position.x, 10 * t, 1e-3);
  EXPECT_NEAR(a.position.y, 50 * t - 0.5f * 100 * t * t, 1e-3);
  EXPECT_FALSE(b.activeSelf());
  Frames(60, 1.0 / 60);  // just before the aimed one's end: at its target, faded
  EXPECT_TRUE(b.activeSelf());
  EXPECT_NEAR(b.position.x, 50, 0.5);
  EXPECT_NEAR(b.position.y, -20, 0.5);
  EXPECT_LT(b.GetImage()->color.a, 0.1f);
  EXPECT_NEAR(a.GetImage()->color.a, 1, 1e-6);  // a second left of its life
}

TEST_F(ParticlesTest, ABurstThatCleansUpGoesWithItsLastParticle) {
  ParticleEffect& effect = Effect(4);
  effect.destroyWhenDone = true;
  Frames(5);
  EXPECT_NE(world.Find("Effect"), nullptr);  // nothing emitted yet: it waits
  effect.Emit({.lifetime = 0.2f});
  Frames(20);
  EXPECT_EQ(world.Find("Effect"), nullptr);
}

}  // namespace
}  // namespace vornix::test
