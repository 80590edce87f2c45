#pragma once
// Work that would hold a frame too long (decoding a downloaded picture, encoding it
// for the cache) runs away from the main thread. Its job is marked done on the main
// thread at a frame's end, so a task waiting with Until([j] { return j->IsDone(); })
// resumes in the next frame and reads what the work left behind.
#include <functional>
#include <memory>

namespace vornix {

class BackgroundJob {
 public:
  // Main thread only: the work has returned, and a frame has ended since.
  bool IsDone() const { return _done; }

 private:
  friend class BackgroundWork;
  friend class OutsideJob;
  bool _done = false;
};

// Work that runs outside every BackgroundWork (the browser's own decoder, on threads of
// its own): the job to wait on, done once Finish is called on the main thread after
// the work has returned.
class OutsideJob {
 public:
  std::shared_ptr<const BackgroundJob> job() const { return _job; }
  void Finish() { _job->_done = true; }

 private:
  std::shared_ptr<BackgroundJob> _job = std::make_shared<BackgroundJob>();
};

class BackgroundWork {
 public:
  virtual ~BackgroundWork() = default;

  // Runs `work` away from the main thread, one job after another. `work` touches only
  // what it owns (it captures its input by value and its output through a shared
  // pointer that the waiting task holds). Jobs still queued when this is destroyed
  // never run; one that is running is finished first.
  virtual std::shared_ptr<const BackgroundJob> Start(std::function<void()> work) = 0;
  // On the main thread at a frame's end: the jobs whose work has returned become done.
  virtual void EndOfFrame() = 0;
  // Jobs started and not done yet.
  virtual int Pending() const = 0;

 protected:
  static void MarkDone(BackgroundJob& job) { job._done = true; }
};

// The desktop's worker thread; in the browser, see platform/web/engine. With
// `finishWithinFrame` a frame's end waits for every job started before it: a run in
// simulated time (headless) counts no time for the work, so a seeded run does the same
// in every frame whatever the machine's speed.
std::unique_ptr<BackgroundWork> MakeBackgroundWork(bool finishWithinFrame = false);

}  // namespace vornix
