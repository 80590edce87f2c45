/*
 * Owns the tree of nodes and drives it one frame at a time. RunFrame advances the clock, then runs
 * input, start hooks, fixed steps, frame hooks and tasks in that order, removes what was marked
 * for destruction, calls the end-of-frame listeners and may draw. The hook stages walk a shared
 * snapshot of the active components, rebuilt when the tree version has changed. Destroy only marks
 * and queues; the removal happens near the end of the frame, so pointers in use by running hooks
 * stay valid until then.
 */
#include "platform/engine/World.h"

#include <algorithm>

namespace vornix {
namespace {
// Lists a node's components before those of its children. An inactive node cuts off its whole
// subtree.
void CollectActive(const Node& node, std::vector<Weak<Component>>& out) {
  if (!node.activeSelf()) return;
  for (auto& c : node.Components()) out.emplace_back(c.get());
  for (auto& child : node.Children()) CollectActive(*child, out);
}
}  // namespace

World::World(WorldOptions options)
    : screen(options.screen),
      _resources(std::move(options.resources)),
      _audio(std::move(options.audio)),
      _renderer(std::move(options.renderer)),
      _drawEveryFrame(options.drawEveryFrame) {
  // Makes one design unit one pixel: a height of 1920 gives 960, and 960 * 2 / 1920 = 1.
  camera.orthographicSize = float(screen.height) * 0.5f;
  _audio->KeepTime(&time);
}

// The roots go first, while the world's other members still exist for the destructors that run.
World::~World() {
  while (!_roots.empty()) _roots.pop_back();
  tasks.Clear();
  // Another world may have given the mixer its own clock since; that one must stay.
  if (_audio->KeptTime() == &time) _audio->KeepTime(nullptr);
}

Node& World::AddRoot(std::unique_ptr<Node> node) {
  node->JoinWorld(this);
  _roots.push_back(std::move(node));
  Node::TreeChanged();
  return *_roots.back();
}

Node& World::CreateRoot(const std::string& name) {
  return AddRoot(std::make_unique<Node>(name));
}

void World::RaiseRoot(Node& root) {
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == &root; });
  if (it == _roots.end()) return;
  // Moves the root to the end and keeps the others in order: raising A in A B C gives B C A.
  std::rotate(it, it + 1, _roots.end());
  Node::TreeChanged();
}

Node* World::Find(std::string_view path) const {
  return FindInRoots(_roots, path);
}

// While the tree version is unchanged the plain pointer is still good. After a change, the weak
// handle and the active state decide, and a component destroyed or switched off since the snapshot
// gives null.
Component* World::ActiveList::Live(size_t i) const {
  if (version == Node::TreeVersion()) return components[i];
  Component* c = alive[i].Get();
  return c && c->node().ActiveInHierarchy() ? c : nullptr;
}

std::shared_ptr<const World::ActiveList> World::ActiveComponentList() const {
  // A rebuild replaces the list and leaves the old one untouched, so a loop holding it can go on
  // while its hooks change the tree.
  if (!_activeList || _activeList->version != Node::TreeVersion()) {
    auto list = std::make_shared<ActiveList>();
    for (auto& root : _roots) CollectActive(*root, list->alive);
    list->components.reserve(list->alive.size());
    for (auto& weak : list->alive) list->components.push_back(weak.Get());
    list->version = Node::TreeVersion();
    _activeList = std::move(list);
  }
  return _activeList;
}

std::vector<Weak<Component>> World::ActiveComponents() const {
  return ActiveComponentList()->alive;
}

void World::RunStartHooks() {
  // Start hooks may build more components; those start in the same stage.
  for (bool again = true; again;) {
    again = false;
    const auto list = ActiveComponentList();
    for (size_t i = 0; i < list->components.size(); ++i) {
      Component* c = list->alive[i].Get();
      if (!c || c->_started || c->IsMarkedForDestroy()) continue;
      // Set before the call, so a component is never started twice. Each start asks for another
      // pass, and the loop ends with a pass that starts nothing.
      c->_started = true;
      again = true;
      c->OnStart();
    }
  }
}

void World::RunFixedSteps(int steps) {
  if (steps <= 0) return;
  time.inFixedStep = true;
  // One snapshot serves every step of the frame; components built during the steps
  // get theirs from the next frame on.
  const auto list = ActiveComponentList();
  for (int step = 0; step < steps; ++step) {
    for (size_t i = 0; i < list->components.size(); ++i) {
      // Asked anew in each step: a component destroyed in the first step is skipped in the second.
      Component* c = list->Live(i);
      if (c && c->_started) c->OnFixedStep();
    }
  }
  time.inFixedStep = false;
}

void World::RunFrameHooks() {
  const auto list = ActiveComponentList();
  for (size_t i = 0; i < list->components.size(); ++i) {
    Component* c = list->Live(i);
    // Components built during the fixed steps can be in this list but have not started; they wait
    // for the next frame's start stage.
    if (c && c->_started) c->OnFrame();
  }
}

void World::RunFrame(double frameSeconds, double realSeconds) {
  // Written as a negation so that NaN becomes 0 as well as a negative duration.
  if (!(frameSeconds >= 0)) frameSeconds = 0;
  ++time.frameCount;
  time.frameDuration = float(frameSeconds);
  time.gameTime += frameSeconds;
  // A negative realSeconds means no wall time was measured, and the frame's own duration counts
  // instead.
  time.realTime += realSeconds >= 0 ? realSeconds : frameSeconds;

  input.Process(*this);
  RunStartHooks();
  RunFixedSteps(_accumulator.Advance(frameSeconds));
  // Must follow Advance, which uses up this frame's whole steps.
  time.stepFraction = float(_accumulator.StepFraction());
  RunFrameHooks();
  tasks.ResumeReady(time.frameCount, time.gameTime);
  RemoveMarked();
  for (auto& listener : _endOfFrame) listener();
  if (_drawEveryFrame) _renderer->Draw(*this);
}

void World::SendPause(bool paused) {
  const auto list = ActiveComponentList();
  for (const auto& weak : list->alive)
    if (Component* c = weak.Get()) c->OnPause(paused);
}

void World::SetFixedStep(float seconds) {
  // Both must change together: the clock tells hooks how long a step is, the accumulator decides
  // how many steps run.
  time.fixedStep = seconds;
  _accumulator.SetStep(seconds);
}

void World::Destroy(Node* node) {
  if (!node || node->IsMarkedForDestroy()) return;
  node->MarkForDestroy();
  // Held weakly, because the node may die with its parent before RemoveMarked gets to it.
  _doomedNodes.emplace_back(node);
}

void World::Destroy(Component* component) {
  if (!component || component->IsMarkedForDestroy()) return;
  component->MarkForDestroy();
  _doomedComponents.emplace_back(component);
}

void World::RemoveNode(Node* node) {
  if (Node* parent = node->Parent()) {
    parent->DetachChild(node);  // the returned owner dies here, children first
    return;
  }
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == node; });
  if (it != _roots.end()) {
    // Taken out before the erase, so the node dies at the end of this block, when _roots is
    // consistent again for its destructors.
    auto owned = std::move(*it);
    _roots.erase(it);
  }
  // A node no parent or world owns belongs to whoever created it.
}

void World::DestroyImmediate(Node* node) {
  if (node) RemoveNode(node);
}

void World::DestroyImmediate(Component* component) {
  if (component) component->node().DetachComponent(component);
}

void World::RemoveMarked() {
  // Destroying may mark more (a destructor closing a panel); loop until none is left.
  while (!_doomedComponents.empty() || !_doomedNodes.empty()) {
    // The batch is moved out so that marks made while destroying land in a fresh list, which the
    // next round handles.
    auto components = std::move(_doomedComponents);
    _doomedComponents.clear();
    for (auto& weak : components)
      if (Component* c = weak.Get()) DestroyImmediate(c);
    auto nodes = std::move(_doomedNodes);
    _doomedNodes.clear();
    for (auto& weak : nodes)
      if (Node* n = weak.Get()) RemoveNode(n);
  }
}

// Does nothing for a node that is in no world.
void Destroy(Node* node) {
  if (node && node->world()) node->world()->Destroy(node);
}
void Destroy(Component* component) {
  if (component && component->IsInWorld()) component->world().Destroy(component);
}

}  // namespace vornix
