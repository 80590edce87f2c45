// The list of components a hook stage walks, kept between frames while the tree
// stays the same.
#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

using Log = std::vector<std::string>;

// In its frame hook, switches a later node off or destroys it at once.
class Switcher : public Component {
 public:
  Switcher(Node& target, bool destroy) : _target(&target), _destroy(destroy) {}
  void OnFrame() override {
    Node* target = _target.Get();
    if (!target) return;
    if (_destroy)
      node().DetachChild(target);
    else
      target->SetActive(false);
  }

 private:
  Weak<Node> _target;
  bool _destroy;
};

// The frame hooks walk the list the stage started with; a node an earlier hook of the
// same stage switched off or destroyed gets no hook from it.
TEST_F(EngineTest, ANodeSwitchedOffOrDestroyedByAnEarlierHookGetsNoLaterHook) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    Log heard;  // outlives the world, whose probes write into it when they go
    World w;
    Node& root = w.CreateRoot("Root");
    Node& later = *root.AddChild(std::make_unique<Node>("Later"));
    later.AddComponent<Probe>(heard, "later");
    root.AddComponent<Switcher>(later, destroy);  // the root's hooks run before its children's
    w.RunFrame(0.005);
    EXPECT_EQ(heard, destroy ? Log({"later.create", "later.start", "later.fixed", "later.destroy"})
                             : Log({"later.create", "later.start", "later.fixed"}));
  }
}

}  // namespace
}  // namespace vornix::test
