#include "platform/net/WebClient.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <utility>

#ifndef FLIPLINE_VERSION
#define FLIPLINE_VERSION "dev"
#endif

namespace fl {

namespace {

// Once per process; never undone, because other code in the process may still use libcurl while
// the last client goes away. A function-local static makes the first call safe from any thread.
bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

struct CurlString {
  char* text = nullptr;
  ~CurlString() { curl_free(text); }
};

}  // namespace

struct WebClient::Impl {
  struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    bool http = false;
    std::unique_ptr<std::array<char, CURL_ERROR_SIZE>> errorText;
  };

  CURLM* multi = nullptr;
  std::unordered_map<CURL*, Transfer> active;

  static void Release(Transfer& t, CURLM* multi) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.url) {
      curl_url_cleanup(t.url);
      t.url = nullptr;
    }
  }
};

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {
  if (GlobalInit()) impl_->multi = curl_multi_init();
}

WebClient::~WebClient() {
  for (auto& [easy, transfer] : impl_->active) {
    Impl::Release(transfer, impl_->multi);
    transfer.request->Fail("request cancelled");
  }
  impl_->active.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::size_t WebClient::ActiveCount() const { return impl_->active.size(); }

std::size_t WebClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  const std::size_t bytes = size * count;
  // Returning less than was handed over makes the transport abort with a write error, which
  // Poll() then reports as the body cap.
  return request->AppendBody(data, bytes) ? bytes : 0;
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const WebRequestOptions& opts) {
  std::shared_ptr<WebRequest> request(new WebRequest(url, opts));
  const WebRequestOptions& o = request->options_;

  if (!impl_->multi) {
    request->Fail("web client is not available");
    return request;
  }
  bool file = false;
  std::string why;
  if (!Acceptable(url, &file, &why)) {
    request->Fail(std::move(why));
    return request;
  }
  const bool http = !file;

  Impl::Transfer t;
  t.request = request;
  t.http = http;
  t.url = curl_url();
  if (!t.url) {
    request->Fail("out of memory");
    return request;
  }
  // Spaces are allowed because local paths (the player's data folder) may hold them.
  const CURLUcode parsed = curl_url_set(t.url, CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE);
  if (parsed != CURLUE_OK) {
    Impl::Release(t, impl_->multi);
    request->Fail(std::string("malformed URL: ") + curl_url_strerror(parsed));
    return request;
  }

  if (file) {
    // Look at the file first: a fifo or device would block the frame in open() or read forever,
    // and an oversized file can be refused without reading it.
    CurlString path;
    if (curl_url_get(t.url, CURLUPART_PATH, &path.text, CURLU_URLDECODE) != CURLUE_OK || !path.text) {
      Impl::Release(t, impl_->multi);
      request->Fail("malformed file URL");
      return request;
    }
    struct stat info {};
    if (stat(path.text, &info) != 0) {
      const int err = errno;
      Impl::Release(t, impl_->multi);
      request->Fail(std::string("cannot open file ") + path.text + ": " + std::strerror(err));
      return request;
    }
    if (!S_ISREG(info.st_mode)) {
      Impl::Release(t, impl_->multi);
      request->Fail(std::string("not a regular file: ") + path.text);
      return request;
    }
    if (static_cast<unsigned long long>(info.st_size) > o.maxBodyBytes) {
      Impl::Release(t, impl_->multi);
      request->Fail(BodyTooLarge(o.maxBodyBytes));
      return request;
    }
  }

  t.easy = curl_easy_init();
  if (!t.easy) {
    Impl::Release(t, impl_->multi);
    request->Fail("out of memory");
    return request;
  }
  t.errorText = std::make_unique<std::array<char, CURL_ERROR_SIZE>>();
  (*t.errorText)[0] = '\0';

  CURL* e = t.easy;
  // The scheme lists are the safety line behind the check above: without them a redirect could
  // send the transfer to any protocol libcurl knows, local files included.
  bool ok = curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_CURLU, t.url) == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  // Zero means "no limit" to libcurl; a cap of zero is still enforced by the write callback.
  if (o.maxBodyBytes > 0) {
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  }
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // A transfer stopped while its host name is still being looked up must not hold the game: by
  // default libcurl waits for the resolver thread, which with a DNS server that never answers
  // keeps the game's process alive for seconds after its window closed. The thread is left to
  // finish on its own instead (it frees what it used; nothing of the request is left for it).
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // A development promotion server on this machine must not be sent through a system proxy.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Flipline/" FLIPLINE_VERSION);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText->data());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebClient::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(request.get()));
  if (!ok || curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    Impl::Release(t, impl_->multi);
    request->Fail("could not start the request");
    return request;
  }
  impl_->active.emplace(e, std::move(t));
  return request;
}

void WebClient::Poll() {
  if (!impl_->multi || impl_->active.empty()) return;
  int running = 0;
  // Never waits: it only does the work that the sockets allow right now.
  curl_multi_perform(impl_->multi, &running);

  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message belongs to the handle; copy it before the handle is released.
    CURL* easy = msg->easy_handle;
    const CURLcode result = msg->data.result;
    auto it = impl_->active.find(easy);
    if (it == impl_->active.end()) continue;
    Impl::Transfer& t = it->second;
    WebRequest& request = *t.request;

    long status = 0;
    if (t.http) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::size_t cap = request.options_.maxBodyBytes;
    if (request.overCap_ || result == CURLE_FILESIZE_EXCEEDED) {
      request.Fail(BodyTooLarge(cap), status);
    } else if (result != CURLE_OK) {
      const char* detail = t.errorText->data();
      request.Fail(detail[0] != '\0' ? std::string(detail) : std::string(curl_easy_strerror(result)), status);
    } else if (t.http && status >= 400) {
      request.Fail("HTTP " + std::to_string(status), status, /*keepBody=*/true);
    } else {
      request.Succeed(status);
    }
    Impl::Release(t, impl_->multi);
    impl_->active.erase(it);
  }
}

std::string WebClient::PageOrigin() { return {}; }

}  // namespace fl
