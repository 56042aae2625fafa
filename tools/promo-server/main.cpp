// promo-server: serves the promotion feed and banner images from a folder on 127.0.0.1.
//   promo-server --root DIR --port N [--fault
//   slow|error|truncated|invalid|notimage|hang|drip|huge|hugechunked|wrongtypes|bomb]
// Port 0 lets the system choose one. The first line on stdout tells where it listens; after that
// every request gives one access-log line: method, path, status. SIGINT or SIGTERM stops it.
// Every answer allows pages of any origin to read it (CORS), so a game in a web page can.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "PromoServer.h"

namespace {

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "promo-server: %s\n", why);
  std::fprintf(stderr,
               "usage: promo-server --root DIR --port N [--fault "
               "slow|error|truncated|invalid|notimage|hang|drip|huge|hugechunked|wrongtypes|bomb]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  long port = -1;
  promoserver::Fault fault = promoserver::Fault::None;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") return Usage(nullptr), 0;
    if (i + 1 >= argc) return Usage("missing value after an option");
    const char* value = argv[++i];
    if (arg == "--root") {
      root = value;
    } else if (arg == "--port") {
      char* end = nullptr;
      port = std::strtol(value, &end, 10);
      if (!end || *end != '\0' || port < 0 || port > 65535)
        return Usage("--port takes a number from 0 to 65535");
    } else if (arg == "--fault") {
      const auto f = promoserver::ParseFault(value);
      if (!f) return Usage("unknown fault");
      fault = *f;
    } else {
      return Usage("unknown option");
    }
  }
  if (root.empty() || port < 0) return Usage("--root and --port are needed");
  std::error_code ec;
  const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
  if (ec || !std::filesystem::is_directory(canonicalRoot)) return Usage("--root is not a folder");

  // The signals are taken by one thread with sigwait, so stopping the server never runs inside
  // a signal handler. Blocked before any other thread starts, so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  std::atomic<bool> stopping{false};
  promoserver::Install(server, canonicalRoot, fault, stopping);
  int bound = 0;
  if (port == 0) {
    bound = server.bind_to_any_port("127.0.0.1");
  } else if (server.bind_to_port("127.0.0.1", static_cast<int>(port))) {
    bound = static_cast<int>(port);
  }
  if (bound <= 0) {
    std::fprintf(stderr, "promo-server: cannot listen on 127.0.0.1:%ld\n", port);
    return 1;
  }
  std::printf("promo-server: serving %s on http://127.0.0.1:%d/\n", canonicalRoot.c_str(), bound);
  std::fflush(stdout);

  std::thread stopper([&server, &stopping, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Requests held open by a fault let go first, so the server's workers can be joined.
    stopping = true;
    server.stop();
  });
  const bool ok = server.listen_after_bind();
  // listen ended without a signal (an error): wake the stopper so it can be joined.
  if (stopper.joinable()) {
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  std::printf("promo-server: stopped\n");
  return ok ? 0 : 1;
}
