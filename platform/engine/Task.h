#pragma once
// Resumable tasks as C++20 coroutines. A task runs synchronously until its first
// wait, resumes on the main thread in the task stage of a later frame, and is
// destroyed with the component that started it.
//
//   Task Blink() { for (;;) { Toggle(); co_await Seconds(0.5f); } }
//   StartTask(Blink());
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"

namespace vornix {

class Component;

enum class WaitKind { None, Seconds, NextFrame, Until };

struct TaskPromise;

class [[nodiscard]] Task {
 public:
  using promise_type = TaskPromise;
  Task() = default;
  explicit Task(std::coroutine_handle<TaskPromise> h) : _handle(h) {}
  Task(Task&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  std::coroutine_handle<TaskPromise> Release() {
    auto h = _handle;
    _handle = {};
    return h;
  }

 private:
  std::coroutine_handle<TaskPromise> _handle;
};

struct Time;
class TaskScheduler;

struct TaskPromise {
  const Time* time = nullptr;  // the clock of the world the task runs in
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;  // game time, for Seconds
  long startFrame = 0;  // frame in which the wait began
  std::function<bool()> until;

  Task get_return_object() { return Task(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

// co_await Seconds(0.5f): resumes in the first frame whose game time has reached the
// wait, never in the frame that started it.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's task stage.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};

// co_await Until(pred): resumes in the first later frame in which pred() holds; used
// for asynchronous platform results (a web request, an ad load).
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h);
  void await_resume() const noexcept {}
};

// A started task; reads as done once it finished or was stopped.
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(std::weak_ptr<void> alive, TaskScheduler* scheduler)
      : _alive(std::move(alive)), _scheduler(scheduler) {}
  bool IsDone() const { return _alive.expired(); }
  void Stop();

 private:
  std::weak_ptr<void> _alive;
  TaskScheduler* _scheduler = nullptr;  // alive while the task is
};

// Owns every suspended task; the world resumes them once per frame.
class TaskScheduler {
 public:
  // Waits are counted on `time` (the world's).
  explicit TaskScheduler(const Time& time) : _time(time) {}
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();
  TaskHandle Start(Component* owner, Task task);
  void ResumeReady(long frame, double gameTime);
  void StopOwner(const Component* owner);
  void Stop(const std::shared_ptr<void>& id);
  size_t Count() const { return _tasks.size(); }
  void Clear();

 private:
  struct Record {
    std::coroutine_handle<TaskPromise> handle;
    const Component* owner;
    Weak<Component> ownerAlive;
    std::shared_ptr<void> id;  // TaskHandle watches this
    bool running = false;
    bool cancelled = false;
  };
  bool Ready(const Record& r, long frame, double gameTime) const;
  void Run(Record& r);
  void Sweep();

  const Time& _time;
  std::vector<std::unique_ptr<Record>> _tasks;
  bool _resuming = false;
};

}  // namespace vornix
