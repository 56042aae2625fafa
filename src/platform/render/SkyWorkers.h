#pragma once
// The threads the sky's pictures are painted on: a new sky's mountains, hills, clouds and
// gradient are many independent pieces of work, and the first frame waits for all of them.
// The calling thread takes part; the others are started for the batch and end with it.

#include <functional>

namespace fl {

class SkyWorkers {
 public:
  // How many threads may paint at once: the processors this program may run on, at least one
  // and at most kMaxThreads.
  static constexpr int kMaxThreads = 8;
  static int Count();

  // Runs job(0) to job(jobs - 1), each once, on up to `threads` threads (the caller's among
  // them), taking the next job as each finishes; returns when all are done. One thread runs
  // them in order on the caller's thread.
  static void Run(int jobs, const std::function<void(int)>& job, int threads = Count());
};

}  // namespace fl
