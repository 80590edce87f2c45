#pragma once
// The world runs the scene: it owns the root nodes, time, input, resources, the
// audio and drawing backends and the task scheduler, and steps one frame in a fixed
// order: pointer events; pending start hooks; fixed steps; frame hooks; tasks whose
// wait is over; end-of-frame destruction (and end-of-frame listeners); drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/FixedStep.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ServiceLog.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

namespace vornix {

struct WorldOptions {
  std::shared_ptr<Resources> resources = std::make_shared<Resources>();
  std::shared_ptr<AudioBackend> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<Renderer> renderer = std::make_shared<NullRenderer>();
  Screen screen;
  bool drawEveryFrame = false;  // headless runs draw only for screenshots
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Node& AddRoot(std::unique_ptr<Node> node);
  Node& CreateRoot(const std::string& name);
  // Moves a root to the end of the drawing order: drawn last, first to take touches.
  void RaiseRoot(Node& root);
  const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
  Node* Find(std::string_view path) const;

  // One frame of the given duration (real seconds default to the same).
  void RunFrame(double frameSeconds, double realSeconds = -1);
  void SendPause(bool paused);

  // Deferred destruction at the end of the current frame; immediate removal now.
  void Destroy(Node* node);
  void Destroy(Component* component);
  void DestroyImmediate(Node* node);
  void DestroyImmediate(Component* component);

  // Asks the host to end the run once this frame is over, as its own quit would: the
  // window closes, a script stops; either way the store is written first.
  void RequestQuit() { _isQuitRequested = true; }
  bool IsQuitRequested() const { return _isQuitRequested; }

  void SetFixedStep(float seconds);
  void OnEndOfFrame(std::function<void()> listener) { _endOfFrame.push_back(std::move(listener)); }

  Time time;
  Screen screen;
  Camera camera;
  Input input;
  TaskScheduler tasks{time};
  ServiceLog services{&time};
  Vec3 gravity{0, -9.81f, 0};

  Resources& resources() { return *_resources; }
  AudioBackend& audio() { return *_audio; }
  Renderer& renderer() { return *_renderer; }
  const Renderer& renderer() const { return *_renderer; }

  // Components of active nodes in tree order (roots in order, parents before children).
  std::vector<Weak<Component>> ActiveComponents() const;

 private:
  // The active components as a hook stage walks them: made again only after the tree
  // has changed, and kept by the stage that started with it, so what a stage builds
  // joins from the next stage on. While the tree stays at `version`, every listed
  // component is alive and its node active in the hierarchy, so a stage calls it
  // straight away; after a change it asks the component's life token and its node.
  struct ActiveList {
    std::uint64_t version = 0;
    std::vector<Component*> components;
    std::vector<Weak<Component>> alive;  // the same components, for after a change
    Component* Live(size_t i) const;     // null when gone or no longer active
  };
  std::shared_ptr<const ActiveList> ActiveComponentList() const;
  void RunStartHooks();
  void RunFixedSteps(int steps);
  void RunFrameHooks();
  void RemoveMarked();
  void RemoveNode(Node* node);

  std::shared_ptr<Resources> _resources;
  std::shared_ptr<AudioBackend> _audio;
  std::shared_ptr<Renderer> _renderer;
  bool _drawEveryFrame;
  FixedStepAccumulator _accumulator;
  std::vector<std::unique_ptr<Node>> _roots;
  mutable std::shared_ptr<const ActiveList> _activeList;
  std::vector<Weak<Node>> _doomedNodes;
  std::vector<Weak<Component>> _doomedComponents;
  std::vector<std::function<void()>> _endOfFrame;
  bool _isQuitRequested = false;
};

// Destroys at the end of the frame of the world the node (the component's node) is
// in; a node in no world belongs to whoever made it and is left alone.
void Destroy(Node* node);
void Destroy(Component* component);

}  // namespace vornix
