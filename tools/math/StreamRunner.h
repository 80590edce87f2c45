#pragma once
// Runs work(0) .. work(count - 1) on up to `threads` threads (0: one per core); each
// index runs exactly once, and every call has returned when this does.
#include <functional>

namespace vornix::math {

void RunStreams(int count, int threads, const std::function<void(int)>& work);

// The threads a `--threads 0` run uses: one per core the system reports, at least 1.
int DefaultThreads();

}  // namespace vornix::math
