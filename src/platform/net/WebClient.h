#pragma once
// The engine's web requests: GETs of http, https and file:/// URLs, run side by side and driven by
// Poll() once a frame, so a slow server or a dead network never stalls a frame. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/WebRequest.h"

namespace fl {

class WebClient {
 public:
  WebClient();
  // Transfers still running are stopped; their requests end as failed ("request cancelled"), so
  // a task still holding one sees it done rather than waiting forever.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET and returns at once. A URL that cannot be fetched (another scheme, a malformed
  // URL, a missing or oversized local file) comes back already done and failed. The client keeps
  // its own reference until the transfer ends, so the caller may drop the result at any time.
  std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& opts = {});

  // Moves every transfer on as far as it can go without waiting, and marks finished requests
  // done. Called once a frame by the engine.
  void Poll();

  // Requests started and not yet done.
  std::size_t ActiveCount() const;

  // "file:///" URL for an absolute local path, with the characters that URLs reserve escaped, so
  // that a cache file named after a downloaded image can always be read back.
  static std::string FileUrl(std::string_view absolutePath);

 private:
  struct Impl;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
