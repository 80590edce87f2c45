/*
 * Covers how nodes and components leave the world, how weak handles notice it, and how paths and
 * parents behave in the node tree. Destroy only marks its target, and the next RunFrame carries it
 * out, while DestroyImmediate acts within the call. The tests step frames by hand to see both
 * sides of that moment.
 */
#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

TEST_F(EngineTest, DeferredDestroyKeepsTheNodeUntilTheEndOfTheFrame) {
  Node& root = world.CreateRoot("Root");
  Node& panel = Box(root, "Panel", {0, 0}, {10, 10});
  Weak<Node> handle(&panel);
  world.Destroy(&panel);
  EXPECT_TRUE(handle);
  EXPECT_EQ(world.Find("Root/Panel"), &panel);
  // After this frame the panel reference dangles, so the later checks go through the handle and
  // the path only.
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.Find("Root/Panel"), nullptr);
}

TEST_F(EngineTest, ImmediateDestroyEmptiesHandlesAtOnce) {
  Node& root = world.CreateRoot("Root");
  Node& panel = Box(root, "Panel", {0, 0}, {10, 10});
  auto& probe = panel.AddComponent<Probe>(log, "p");
  Weak<Component> component(&probe);
  Weak<Node> node(&panel);
  world.DestroyImmediate(&panel);
  EXPECT_FALSE(node);
  EXPECT_FALSE(component);
  EXPECT_EQ(root.Children().size(), 0u);
}

TEST_F(EngineTest, ChildrenAreDestroyedBeforeTheirParent) {
  Node& root = world.CreateRoot("Root");
  Node& parent = Box(root, "Parent", {0, 0}, {10, 10});
  parent.AddComponent<Probe>(log, "parent");
  Box(parent, "A", {0, 0}, {1, 1}).AddComponent<Probe>(log, "a");
  Box(parent, "B", {0, 0}, {1, 1}).AddComponent<Probe>(log, "b");
  log.clear();
  world.Destroy(&parent);
  Frames(1);
  // The frame may log other hooks first, so only the last three entries are compared. Siblings go
  // in reverse order of adding, B before A, and the parent last.
  auto destroyed = std::vector<std::string>(log.end() - 3, log.end());
  EXPECT_EQ(destroyed, std::vector<std::string>({"b.destroy", "a.destroy", "parent.destroy"}));
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsNode) {
  Node& root = world.CreateRoot("Root");
  auto& probe = root.AddComponent<Probe>(log, "p");
  Weak<Component> handle(&probe);
  world.Destroy(&probe);
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.Find("Root"), &root);
  EXPECT_EQ(root.Components().size(), 0u);
}

TEST_F(EngineTest, PathsFindTheKthSiblingOfAName) {
  Node& root = world.CreateRoot("GameView");
  Node& bg = Box(root, "BG", {0, 0}, {1, 1});
  Box(bg, "Line0", {0, 0}, {1, 1});
  Node& second = Box(bg, "Line0", {0, 0}, {1, 1});
  Box(bg, "Free Credits  Button", {0, 0}, {1, 1});
  // The index counts from zero among siblings of the same name: [1] is the second Line0, and [2]
  // finds nothing because there are two.
  EXPECT_EQ(world.Find("GameView/BG/Line0[1]"), &second);
  EXPECT_EQ(second.Path(), "GameView/BG/Line0[1]");
  EXPECT_NE(world.Find("GameView/BG/Free Credits  Button"), nullptr);
  EXPECT_EQ(world.Find("GameView/BG/Line0[2]"), nullptr);
  EXPECT_EQ(world.Find("GameView/BG/Line0[x]"), nullptr);
  EXPECT_EQ(world.Find("GameView/Nope"), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsLocalValues) {
  Node& a = world.CreateRoot("A");
  a.position = {100, 0, 0};
  Node& b = world.CreateRoot("B");
  b.scale = {2, 2, 2};
  Node& child = Box(a, "Child", {5, 6}, {1, 1});
  ASSERT_TRUE(child.SetParent(&b));
  EXPECT_EQ(child.Parent(), &b);
  EXPECT_EQ(child.position, Vec3(5, 6, 0));
  // The local position stays (5, 6), so the world position moves from (105, 6) under A to (10, 12)
  // under B, whose scale of 2 doubles it.
  EXPECT_EQ(child.WorldPosition(), Vec2(10, 12));
  // B is already the child's parent here, so the call must refuse and return false.
  EXPECT_FALSE(b.SetParent(&child)) << "a cycle";
}

}  // namespace
}  // namespace vornix::test
