// The browser build has no threads: a job runs at a frame's end, one job a frame, on
// the page's only thread. It keeps the game's waiting tasks as on the desktop, but a
// long job still holds that frame.
#include <deque>
#include <vector>

#include "platform/engine/BackgroundWork.h"

namespace vornix {
namespace {

class FrameEndBackgroundWork final : public BackgroundWork {
 public:
  std::shared_ptr<const BackgroundJob> Start(std::function<void()> work) override {
    auto job = std::make_shared<BackgroundJob>();
    _queue.push_back({job, std::move(work)});
    return job;
  }

  void EndOfFrame() override {
    if (_queue.empty()) return;
    Queued next = std::move(_queue.front());
    _queue.pop_front();
    next.work();
    MarkDone(*next.job);
  }

  int Pending() const override { return int(_queue.size()); }

 private:
  struct Queued {
    std::shared_ptr<BackgroundJob> job;
    std::function<void()> work;
  };
  std::deque<Queued> _queue;
};

}  // namespace

std::unique_ptr<BackgroundWork> MakeBackgroundWork(bool /*finishWithinFrame*/) {
  // The page's one thread runs a job at each frame's end, whatever is asked.
  return std::make_unique<FrameEndBackgroundWork>();
}

}  // namespace vornix
