#pragma once
// Times a frame as the game's own thread lived it: wall time less the time the thread stood
// ready in the scheduler's queue while other programs ran. A frame that waits on a socket, a
// file or a lock still counts in full; a frame that was only pushed off a busy 2-core machine
// by a parallel test does not. Where the kernel keeps no scheduler figures, it is wall time.

#include <chrono>
#include <cstdio>
#include <fstream>

namespace fltest {

class FrameStopwatch {
 public:
  using Clock = std::chrono::steady_clock;

  void Start() {
    wallStart_ = Clock::now();
    queuedStart_ = QueuedNanoseconds();
  }
  // Time since Start, less the time spent queued behind other programs.
  Clock::duration Elapsed() const {
    const auto wall = Clock::now() - wallStart_;
    const long long queued = QueuedNanoseconds() - queuedStart_;
    const auto own = wall - std::chrono::nanoseconds(queued > 0 ? queued : 0);
    return own > Clock::duration::zero() ? own : Clock::duration::zero();
  }

 private:
  // The second figure of /proc/thread-self/schedstat: nanoseconds this thread waited to run.
  static long long QueuedNanoseconds() {
    std::ifstream in("/proc/thread-self/schedstat");
    long long onCpu = 0, queued = 0;
    if (!(in >> onCpu >> queued)) return 0;
    return queued;
  }
  Clock::time_point wallStart_{};
  long long queuedStart_ = 0;
};

}  // namespace fltest
