// Closing the game while a host name is still being looked up: the web client must let go at
// once instead of waiting for the look-up. The test program's own getaddrinfo stands in for a
// DNS server that never answers, for one made-up host name only; every other name goes to the
// system's resolver as usual.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/WebClient.h"

namespace {

constexpr const char* kHangingHost = "feed.hang.flipline.test";

struct HangingLookup {
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false;
  bool released = false;
};

HangingLookup& Lookup() {
  static HangingLookup lookup;
  return lookup;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  if (node && std::strcmp(node, kHangingHost) == 0) {
    HangingLookup& h = Lookup();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.inside = true;
    h.changed.notify_all();
    // Long enough for a client that waits to be caught waiting; bounded so such a failure ends.
    h.changed.wait_for(lock, std::chrono::seconds(10), [&h] { return h.released; });
    h.inside = false;
    h.changed.notify_all();
    return EAI_AGAIN;
  }
  using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real ? real(node, service, hints, res) : EAI_FAIL;
}

namespace {

TEST(WebClientShutdownTest, ClosingDoesNotWaitForAHostNameLookUp) {
  HangingLookup& h = Lookup();
  auto client = std::make_unique<fl::WebClient>();
  auto request = client->Get(std::string("http://") + kHangingHost + ":8642/ad/1.json");
  ASSERT_FALSE(request->IsDone()) << request->Error();

  // The look-up starts on libcurl's resolver thread once the transfer is moved on.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    client->Poll();
    std::unique_lock<std::mutex> lock(h.mutex);
    if (h.inside || std::chrono::steady_clock::now() > giveUp) break;
    h.changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    ASSERT_TRUE(h.inside) << "the client never looked the host name up";
  }

  client.reset();
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    EXPECT_TRUE(h.inside) << "closing the client waited for the look-up to end";
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Failed());
  EXPECT_EQ(request->Error(), "request cancelled");

  // Let the abandoned look-up end before the test program does.
  std::unique_lock<std::mutex> lock(h.mutex);
  h.released = true;
  h.changed.notify_all();
  h.changed.wait_for(lock, std::chrono::seconds(5), [&h] { return !h.inside; });
}

}  // namespace
