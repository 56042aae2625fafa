#pragma once
// Runs a bound cpp-httplib server's accept loop on a thread of its own and returns once the loop
// is up. httplib's stop() does nothing while the loop has not started yet, so a test that stopped
// its server right after starting it could leave the loop waiting for connections forever (and
// the test's join with it).

#include <httplib.h>

#include <chrono>
#include <thread>

namespace fltest {

inline std::thread ListenInBackground(httplib::Server& server) {
  std::thread loop([&server] { server.listen_after_bind(); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server.is_running() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return loop;
}

}  // namespace fltest
