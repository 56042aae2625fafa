#include "platform/net/WebRequest.h"

#include <utility>

namespace fl {

namespace {

// Zero or negative limits would mean "wait forever" to the transport; a frame-driven game never
// wants that, so they fall back to the defaults.
WebRequestOptions Sanitized(WebRequestOptions options) {
  const WebRequestOptions defaults;
  if (options.connectTimeoutMs <= 0) options.connectTimeoutMs = defaults.connectTimeoutMs;
  if (options.totalTimeoutMs <= 0) options.totalTimeoutMs = defaults.totalTimeoutMs;
  return options;
}

}  // namespace

WebRequest::WebRequest(std::string url, const WebRequestOptions& options)
    : url_(std::move(url)), options_(Sanitized(options)) {}

const std::string& WebRequest::Text() const {
  if (!textReady_) {
    text_.assign(bytes_.begin(), bytes_.end());
    textReady_ = true;
  }
  return text_;
}

bool WebRequest::AppendBody(const char* data, std::size_t size) {
  if (size > options_.maxBodyBytes || receiving_.size() > options_.maxBodyBytes - size) {
    overCap_ = true;
    return false;
  }
  receiving_.insert(receiving_.end(), data, data + size);
  return true;
}

void WebRequest::Succeed(long status) {
  if (done_) return;
  status_ = status;
  bytes_ = std::move(receiving_);
  receiving_ = {};
  done_ = true;
}

void WebRequest::Fail(std::string error, long status, bool keepBody) {
  if (done_) return;
  status_ = status;
  failed_ = true;
  error_ = std::move(error);
  if (keepBody) bytes_ = std::move(receiving_);
  receiving_ = {};
  done_ = true;
}

}  // namespace fl
