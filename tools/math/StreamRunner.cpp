/*
 * Hands indexes out to threads through one shared atomic counter, so a thread that finishes early
 * takes the next index. The calling thread works alongside the pool, and the first exception
 * caught is held until the pool has joined, then thrown to the caller.
 */
#include "tools/math/StreamRunner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vornix::math {

int DefaultThreads() {
  return std::max(1, int(std::thread::hardware_concurrency()));
}

void RunStreams(int count, int threads, const std::function<void(int)>& work) {
  // The count caps the threads: 3 indexes on 8 threads run on 3, and a count of 0 gives 1 thread
  // that finds nothing to do.
  const int n = std::clamp(threads > 0 ? threads : DefaultThreads(), 1, std::max(1, count));
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) {
      // A failing index does not stop the others; the counter still runs up to count.
      try {
        work(i);
      } catch (...) {
        std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vornix::math
