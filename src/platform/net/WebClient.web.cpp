#include "platform/net/WebClient.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#ifndef FLIPLINE_VERSION
#define FLIPLINE_VERSION "dev"
#endif

namespace fl {

namespace {

// The transfers live on the JavaScript side, in a table by number: the browser's fetch (with an
// AbortController) in a page, node's http and https modules under node, where the game runs
// without a fetch. Their callbacks only note what arrived; Poll() collects the finished ones, so
// the game sees a request end at the same point of a frame as with libcurl.
//
// A transfer's state: 0 running, 1 finished, 2 failed (with a text), 3 body over the cap.

// clang-format off
// Starts a GET and returns its number, or 0 for a URL that does not parse.
EM_JS(int, fl_web_start,
      (const char* urlText, double connectMs, double totalMs, double cap, const char* agentText), {
        var href = UTF8ToString(urlText);
        try {
          new URL(href);
        } catch (e) {
          return 0;
        }
        var table = Module["flWebTransfers"] || (Module["flWebTransfers"] = {next : 1, all : {}});
        var id = table.next++;
        var agent = UTF8ToString(agentText);
        var t = {state : 0, status : 0, error : "", chunks : [], size : 0, stop : null, timers : []};
        table.all[id] = t;
        var node =
            typeof window === "undefined" && typeof process === "object" && typeof require === "function";

        function finish(state, error) {
          if (t.state !== 0) return;
          t.state = state;
          t.error = error || "";
          t.timers.forEach(clearTimeout);
          t.timers = [];
          var stop = t.stop;
          t.stop = null;
          if (state !== 1 && stop) stop();
        }
        // False once the body would pass the cap; the transfer is then stopped.
        function add(bytes) {
          if (bytes.length > cap - t.size) {
            finish(3);
            return false;
          }
          t.chunks.push(bytes);
          t.size += bytes.length;
          return true;
        }
        function announcedTooLarge(length) {
          if (length === null || length === undefined || length === "") return false;
          var n = Number(length);
          if (isFinite(n) && n > cap) {
            finish(3);
            return true;
          }
          return false;
        }
        function timer(ms, why) {
          var handle = setTimeout(
              function() { finish(2, why()); }, ms);
          t.timers.push(handle);
          return handle;
        }
        timer(
            totalMs, function() {
              return "Operation timed out after " + totalMs + " milliseconds with " + t.size +
                     " bytes received";
            });

        if (node) {
          var get = function(address, redirects) {
            var u;
            try {
              u = new URL(address);
            } catch (e) {
              finish(2, "malformed URL");
              return;
            }
            var transport = u.protocol === "https:" ? require("https")
                                                     : u.protocol === "http:" ? require("http") : null;
            if (!transport) {
              finish(2, "redirect to an unsupported URL scheme");
              return;
            }
            var connected = false;
            var started = Date.now();
            var connectTimer = timer(
                connectMs,
                function() { return "Connection timed out after " + connectMs + " milliseconds"; });
            var req = transport.get(
                u, {headers : {"User-Agent" : agent}}, function(res) {
                  if (t.state !== 0) {
                    res.destroy();
                    return;
                  }
                  var code = res.statusCode;
                  var location = res.headers["location"];
                  if ((code === 301 || code === 302 || code === 303 || code === 307 || code === 308) &&
                      location) {
                    res.resume();
                    if (redirects >= 5) {
                      finish(2, "Maximum (5) redirects followed");
                      return;
                    }
                    var next;
                    try {
                      next = new URL(location, u).href;
                    } catch (e) {
                      finish(2, "malformed redirect URL");
                      return;
                    }
                    get(next, redirects + 1);
                    return;
                  }
                  t.status = code;
                  if (announcedTooLarge(res.headers["content-length"])) return;
                  res.on(
                      "data", function(chunk) {
                        if (t.state === 0) add(new Uint8Array(chunk));
                      });
                  res.on(
                      "end", function() {
                        if (res.complete) {
                          finish(1);
                        } else {
                          finish(2, "transfer closed with outstanding read data remaining");
                        }
                      });
                  res.on(
                      "aborted",
                      function() { finish(2, "transfer closed with outstanding read data remaining"); });
                  res.on(
                      "error", function(e) { finish(2, "Recv failure: " + (e.message || e.code)); });
                });
            var markConnected = function() {
              if (connected) return;
              connected = true;
              clearTimeout(connectTimer);
            };
            req.on(
                "socket", function(socket) {
                  if (!socket.connecting) {
                    markConnected();  // a kept-open connection
                    return;
                  }
                  socket.once(u.protocol === "https:" ? "secureConnect" : "connect", markConnected);
                });
            req.on(
                "error", function(e) {
                  var where = u.hostname + " port " + (u.port || (u.protocol === "https:" ? 443 : 80));
                  if (e.code === "ECONNREFUSED") {
                    // In libcurl's words, as a desktop game logs it.
                    finish(2, "Failed to connect to " + where + " after " + (Date.now() - started) +
                                  " ms: Couldn't connect to server");
                  } else if (e.code === "ENOTFOUND" || e.code === "EAI_AGAIN") {
                    finish(2, "Could not resolve host: " + u.hostname);
                  } else if (connected) {
                    finish(2, "Recv failure: " + (e.message || e.code));
                  } else {
                    finish(2, "Failed to connect to " + where + ": " + (e.message || e.code));
                  }
                });
            t.stop = function() { req.destroy(); };
          };
          get(href, 0);
          return id;
        }

        if (typeof fetch !== "function" || typeof AbortController !== "function") {
          finish(2, "web client is not available");
          return id;
        }
        // The browser has its own connection timeout; the whole transfer is held to ours.
        var controller = new AbortController();
        t.stop = function() { controller.abort(); };
        fetch(href,
              {signal : controller.signal, credentials : "omit", cache : "no-store", redirect : "follow"})
            .then(function(response) {
              if (t.state !== 0) return;
              t.status = response.status;
              if (announcedTooLarge(response.headers.get("Content-Length"))) return;
              if (!response.body) {
                return response.arrayBuffer().then(function(buffer) {
                  if (t.state === 0 && add(new Uint8Array(buffer))) finish(1);
                });
              }
              var reader = response.body.getReader();
              var pump = function() {
                return reader.read().then(function(step) {
                  if (t.state !== 0) return;
                  if (step.done) {
                    finish(1);
                    return;
                  }
                  if (add(step.value)) return pump();
                });
              };
              return pump();
            })
            .catch(function(e) {
              // A fetch refused by the network or by CORS says only "Failed to fetch".
              finish(2, "Could not fetch " + href + ": " + ((e && e.message) || e));
            });
        return id;
      });

EM_JS(int, fl_web_state, (int id), {
  var t = Module["flWebTransfers"].all[id];
  return t ? t.state : 2;
});

EM_JS(int, fl_web_status, (int id), {
  var t = Module["flWebTransfers"].all[id];
  return t ? t.status : 0;
});

EM_JS(double, fl_web_body_size, (int id), {
  var t = Module["flWebTransfers"].all[id];
  return t ? t.size : 0;
});

// Copies the body into the game's memory, which must have room for fl_web_body_size bytes.
EM_JS(void, fl_web_take_body, (int id, unsigned char* into), {
  var t = Module["flWebTransfers"].all[id];
  if (!t) return;
  var at = into;
  t.chunks.forEach(function(chunk) {
    HEAPU8.set(chunk, at);
    at += chunk.length;
  });
  t.chunks = [];
});

EM_JS(int, fl_web_error_size, (int id), {
  var t = Module["flWebTransfers"].all[id];
  return t ? lengthBytesUTF8(t.error) : 0;
});

EM_JS(void, fl_web_take_error, (int id, char* into, int room), {
  var t = Module["flWebTransfers"].all[id];
  stringToUTF8(t ? t.error : "", into, room);
});

// Stops a transfer still running and forgets it; its callbacks then find nothing to fill in.
EM_JS(void, fl_web_forget, (int id), {
  var table = Module["flWebTransfers"];
  var t = table.all[id];
  if (!t) return;
  if (t.state === 0) {
    t.state = 2;
    t.timers.forEach(clearTimeout);
    if (t.stop) t.stop();
  }
  delete table.all[id];
});

EM_JS(int, fl_page_origin_size, (), {
  if (typeof window === "undefined" || !window.location) return 0;
  var origin = String(window.location.origin);
  var web = origin.indexOf("http://") === 0 || origin.indexOf("https://") === 0;
  return web ? lengthBytesUTF8(origin) : 0;
});

EM_JS(void, fl_page_origin_take, (char* into, int room),
      { stringToUTF8(String(window.location.origin), into, room); });
// clang-format on

std::string ErrorOf(int id) {
  const int size = fl_web_error_size(id);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  fl_web_take_error(id, text.data(), size + 1);
  text.resize(static_cast<std::size_t>(size));
  return text.empty() ? std::string("request failed") : text;
}

// Reads a local file whole; the caller has already checked that it is a regular file within the
// size cap. Empty with the reason in *why when it cannot be read.
std::optional<std::vector<unsigned char>> ReadLocalFile(const std::string& path, std::string* why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *why = "cannot open file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[64 * 1024];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    *why = "cannot read file " + path;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

struct WebClient::Impl {
  struct Transfer {
    std::shared_ptr<WebRequest> request;
    int id = 0;  // the JavaScript transfer; 0 for a local file, read on the next Poll()
    std::string filePath;
  };

  // Keyed by the order of starting, so requests that end in the same frame are marked done in
  // the order they were made.
  std::map<unsigned long long, Transfer> active;
  unsigned long long next = 0;

  static void FinishFile(Transfer& t) {
    WebRequest& request = *t.request;
    std::string why;
    std::optional<std::vector<unsigned char>> bytes = ReadLocalFile(t.filePath, &why);
    if (!bytes) {
      request.Fail(std::move(why));
    } else if (bytes->size() > request.options_.maxBodyBytes) {
      request.Fail(BodyTooLarge(request.options_.maxBodyBytes));  // it grew since Get() looked
    } else {
      request.receiving_ = std::move(*bytes);
      request.Succeed(0);
    }
  }

  // False while the transfer runs.
  static bool Finish(Transfer& t) {
    const int state = fl_web_state(t.id);
    if (state == 0) return false;
    WebRequest& request = *t.request;
    const long status = fl_web_status(t.id);
    const std::size_t cap = request.options_.maxBodyBytes;
    if (state == 3) {
      request.Fail(BodyTooLarge(cap), status);
    } else if (state != 1) {
      request.Fail(ErrorOf(t.id), status);
    } else {
      const auto size = static_cast<std::size_t>(fl_web_body_size(t.id));
      if (size > cap) {
        request.Fail(BodyTooLarge(cap), status);
      } else {
        request.receiving_.resize(size);
        fl_web_take_body(t.id, request.receiving_.data());
        if (status >= 400) {
          request.Fail("HTTP " + std::to_string(status), status, /*keepBody=*/true);
        } else {
          request.Succeed(status);
        }
      }
    }
    fl_web_forget(t.id);
    return true;
  }
};

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {}

WebClient::~WebClient() {
  for (auto& [order, transfer] : impl_->active) {
    if (transfer.id != 0) fl_web_forget(transfer.id);
    transfer.request->Fail("request cancelled");
  }
  impl_->active.clear();
}

std::size_t WebClient::ActiveCount() const { return impl_->active.size(); }

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const WebRequestOptions& opts) {
  std::shared_ptr<WebRequest> request(new WebRequest(url, opts));
  const WebRequestOptions& o = request->options_;

  bool file = false;
  std::string why;
  if (!Acceptable(url, &file, &why)) {
    request->Fail(std::move(why));
    return request;
  }
  Impl::Transfer t;
  t.request = request;

  if (file) {
    // Looked at first, as on the desktop: a fifo or device would block the frame, and an
    // oversized file is refused without reading it.
    const std::optional<std::string> path = FilePathOf(url);
    if (!path) {
      request->Fail("malformed file URL");
      return request;
    }
    struct stat info {};
    if (stat(path->c_str(), &info) != 0) {
      const int err = errno;
      request->Fail("cannot open file " + *path + ": " + std::strerror(err));
      return request;
    }
    if (!S_ISREG(info.st_mode)) {
      request->Fail("not a regular file: " + *path);
      return request;
    }
    if (static_cast<unsigned long long>(info.st_size) > o.maxBodyBytes) {
      request->Fail(BodyTooLarge(o.maxBodyBytes));
      return request;
    }
    t.filePath = *path;
  } else {
    t.id = fl_web_start(url.c_str(), static_cast<double>(o.connectTimeoutMs),
                        static_cast<double>(o.totalTimeoutMs), static_cast<double>(o.maxBodyBytes),
                        "Flipline/" FLIPLINE_VERSION);
  }
  impl_->active.emplace(impl_->next++, std::move(t));
  return request;
}

void WebClient::Poll() {
  for (auto it = impl_->active.begin(); it != impl_->active.end();) {
    Impl::Transfer& t = it->second;
    if (t.id == 0) {
      Impl::FinishFile(t);
    } else if (!Impl::Finish(t)) {
      ++it;
      continue;
    }
    it = impl_->active.erase(it);
  }
}

std::string WebClient::PageOrigin() {
  const int size = fl_page_origin_size();
  if (size <= 0) return {};
  std::string origin(static_cast<std::size_t>(size) + 1, '\0');
  fl_page_origin_take(origin.data(), size + 1);
  origin.resize(static_cast<std::size_t>(size));
  return origin;
}

}  // namespace fl
