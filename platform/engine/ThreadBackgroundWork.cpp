// The desktop's background work: one worker thread, started with the first job.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/BackgroundWork.h"

namespace vornix {
namespace {

// A job passes from _queue through the worker to _finished, and is marked done only in EndOfFrame,
// on the thread that calls it. Game code therefore sees jobs complete at one fixed point of the
// frame.
class ThreadBackgroundWork final : public BackgroundWork {
 public:
  explicit ThreadBackgroundWork(bool finishWithinFrame) : _finishWithinFrame(finishWithinFrame) {}
  ~ThreadBackgroundWork() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      // Jobs still waiting are dropped and never marked done; one already running is finished, and
      // the join waits for it.
      _queue.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
  }

  std::shared_ptr<const BackgroundJob> Start(std::function<void()> work) override {
    auto job = std::make_shared<BackgroundJob>();
    {
      std::lock_guard lock(_mutex);
      _queue.push_back({job, std::move(work)});
      // The new worker first blocks on the mutex held here, then finds the job already queued.
      if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    }
    ++_pending;
    _wake.notify_one();
    return job;
  }

  void EndOfFrame() override {
    std::vector<std::shared_ptr<BackgroundJob>> finished;
    {
      std::unique_lock lock(_mutex);
      // In this mode the frame ends only when no job is queued or running, so how fast the worker
      // is cannot change the frame in which a job is done.
      if (_finishWithinFrame) _idle.wait(lock, [this] { return _queue.empty() && !_isRunning; });
      // Taken out under the lock so that the marking below does not hold up the worker.
      finished.swap(_finished);
    }
    for (auto& job : finished) MarkDone(*job);
    _pending -= int(finished.size());
  }

  int Pending() const override { return _pending; }

 private:
  struct Queued {
    std::shared_ptr<BackgroundJob> job;
    std::function<void()> work;
  };

  void Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_stopping) return;
      Queued next = std::move(_queue.front());
      _queue.pop_front();
      // Set under the same lock as the pop; otherwise EndOfFrame could find the queue empty and
      // miss this job.
      _isRunning = true;
      lock.unlock();
      next.work();
      next.work = nullptr;  // what it captured goes on this thread, not the main one
      lock.lock();
      _isRunning = false;
      _finished.push_back(std::move(next.job));
      _idle.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  const bool _finishWithinFrame;
  bool _isRunning = false;                                // guarded by _mutex
  std::deque<Queued> _queue;                              // guarded by _mutex
  std::vector<std::shared_ptr<BackgroundJob>> _finished;  // guarded by _mutex
  bool _stopping = false;                                 // guarded by _mutex
  int _pending = 0;                                       // main thread only
  std::thread _worker;
};

}  // namespace

std::unique_ptr<BackgroundWork> MakeBackgroundWork(bool finishWithinFrame) {
  return std::make_unique<ThreadBackgroundWork>(finishWithinFrame);
}

}  // namespace vornix
