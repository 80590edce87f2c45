#include "platform/engine/Task.h"

#include <cstdio>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace vornix {

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Task::~Task() {
  if (_handle) _handle.destroy();
}

void TaskPromise::unhandled_exception() {
  // Game code raises nothing; an escaping exception is a programming error.
  std::fputs("vornix: exception escaped a task\n", stderr);
  std::terminate();
}

void Seconds::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  auto& p = h.promise();
  const Time& time = *p.time;
  p.wait = WaitKind::Seconds;
  p.resumeAt = time.gameTime + seconds;
  p.startFrame = time.frameCount;
}

void NextFrame::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.startFrame = p.time->frameCount;
}

void Until::await_suspend(std::coroutine_handle<TaskPromise> h) {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  p.until = std::move(predicate);
  p.startFrame = p.time->frameCount;
}

void TaskHandle::Stop() {
  if (auto id = _alive.lock()) _scheduler->Stop(id);
}

TaskScheduler::~TaskScheduler() {
  Clear();
}

void TaskScheduler::Clear() {
  for (auto& r : _tasks)
    if (r->handle) r->handle.destroy();
  _tasks.clear();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
  auto handle = task.Release();
  if (!handle) return {};
  auto record = std::make_unique<Record>();
  record->handle = handle;
  record->owner = owner;
  record->ownerAlive = Weak<Component>(owner);
  record->id = std::make_shared<char>(0);
  handle.promise().time = &_time;
  TaskHandle result(record->id, this);
  Record& r = *record;
  _tasks.push_back(std::move(record));
  Run(r);  // synchronously until the first wait
  if (!_resuming) Sweep();
  return result;
}

bool TaskScheduler::Ready(const Record& r, long frame, double gameTime) const {
  const auto& p = r.handle.promise();
  if (frame <= p.startFrame) return false;  // never in the frame that began the wait
  switch (p.wait) {
    case WaitKind::Seconds:
      // A tolerance of a nanosecond absorbs the rounding of summed frame times.
      return gameTime + 1e-9 >= p.resumeAt;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Until:
      return !p.until || p.until();
    case WaitKind::None:
      return true;
  }
  return true;
}

void TaskScheduler::Run(Record& r) {
  r.running = true;
  r.handle.promise().wait = WaitKind::None;
  r.handle.resume();
  r.running = false;
  if (r.handle.done()) r.cancelled = true;
}

void TaskScheduler::ResumeReady(long frame, double gameTime) {
  _resuming = true;
  // Index loop: tasks started while resuming are appended and wait for a later frame.
  for (size_t i = 0; i < _tasks.size(); ++i) {
    Record& r = *_tasks[i];
    if (r.cancelled) continue;
    if (!r.ownerAlive) {
      r.cancelled = true;
      continue;
    }
    if (Ready(r, frame, gameTime)) Run(r);
  }
  _resuming = false;
  Sweep();
}

void TaskScheduler::StopOwner(const Component* owner) {
  for (auto& r : _tasks)
    if (r->owner == owner) r->cancelled = true;
  if (!_resuming) Sweep();
}

void TaskScheduler::Stop(const std::shared_ptr<void>& id) {
  for (auto& r : _tasks)
    if (r->id == id) r->cancelled = true;
  if (!_resuming) Sweep();
}

void TaskScheduler::Sweep() {
  // A task that is running right now (it stopped itself or its owner) is destroyed
  // once it has suspended again.
  std::vector<std::unique_ptr<Record>> keep;
  std::vector<std::unique_ptr<Record>> dead;
  keep.reserve(_tasks.size());
  for (auto& r : _tasks) {
    if (r->cancelled && !r->running)
      dead.push_back(std::move(r));
    else
      keep.push_back(std::move(r));
  }
  _tasks = std::move(keep);
  // Destroying a frame may run destructors that start or stop tasks; do it after the
  // list is consistent again.
  for (auto& r : dead) r->handle.destroy();
}

}  // namespace vornix
