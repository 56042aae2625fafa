#include "platform/render/SkyWorkers.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "platform/core/BuildThreads.h"

namespace fl {

int SkyWorkers::Count() {
  if (!kBuildHasThreads) return 1;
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

namespace {

// Puts each helper on a processor of its own, away from the caller's: left to itself the
// scheduler was seen to keep a fresh thread on its parent's processor for tens of
// milliseconds, with the other allowed ones idle, and a batch is over by then.
void Spread(std::vector<std::thread>& helpers) {
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  const int own = sched_getcpu();
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed) && c != own) cpus.push_back(c);
  for (std::size_t i = 0; i < helpers.size() && !cpus.empty(); ++i) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus[i % cpus.size()], &one);
    pthread_setaffinity_np(helpers[i].native_handle(), sizeof(one), &one);
  }
#else
  (void)helpers;
#endif
}

}  // namespace

void SkyWorkers::Run(int jobs, const std::function<void(int)>& job, int threads) {
  if (jobs <= 0) return;
  threads = kBuildHasThreads ? std::clamp(threads, 1, std::min(jobs, kMaxThreads)) : 1;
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
  Spread(helpers);
  work();
  for (std::thread& h : helpers) h.join();
}

}  // namespace fl
