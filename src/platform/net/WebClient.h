#pragma once
// The engine's web requests: GETs of http, https and file:/// URLs, run side by side and driven by
// Poll() once a frame, so a slow server or a dead network never stalls a frame. Main thread only.
// The desktop transport is libcurl; in a web page (or under node) it is the browser's fetch or
// node's http modules, with the same results at the same point of a frame. file:/// URLs are
// always read from the game's own file system.

#include <cstddef>
#include <memory>
#include <optional>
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

  // The local path a "file:///" URL (as FileUrl makes them) names, percent-escapes decoded, query and
  // fragment dropped; nothing when it does not decode to a usable path (an escaped NUL, a bad escape).
  static std::optional<std::string> FilePathOf(const std::string& url);

  // Origin ("https://host:port") of the web page the game runs in; empty on a desktop, under
  // node, and for a page not served over http or https.
  static std::string PageOrigin();

 private:
  struct Impl;

  // What every transport refuses alike: a NUL in the URL, a scheme other than http, https or
  // file, a file URL that names another host. False with the reason in *why; *file tells a
  // local file from a web address.
  static bool Acceptable(const std::string& url, bool* file, std::string* why);
  static std::string BodyTooLarge(std::size_t cap);

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
