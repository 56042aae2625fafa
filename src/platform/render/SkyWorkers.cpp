#include "platform/render/SkyWorkers.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace fl {

int SkyWorkers::Count() {
  int n = 0;
#ifdef __linux__
  // The processors this program is allowed on (a pinned program gets only those), not all the
  // machine's.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) n = CPU_COUNT(&set);
#endif
  if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, kMaxThreads);
}

void SkyWorkers::Run(int jobs, const std::function<void(int)>& job, int threads) {
  if (jobs <= 0) return;
  threads = std::clamp(threads, 1, std::min(jobs, kMaxThreads));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next.fetch_add(1); i < jobs; i = next.fetch_add(1)) job(i);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started and the caller do the rest
    }
  }
  work();
  for (std::thread& h : helpers) h.join();
}

}  // namespace fl
