#pragma once
// One web request started by the WebClient. The owner keeps the shared_ptr and looks at it once a
// frame (or a stepwise task waits on IsDone()); the client fills it in from Poll() on the main
// thread, so nothing here is locked. Everything reads as empty until the request is done.

#include <cstddef>
#include <string>
#include <vector>

namespace fl {

struct WebRequestOptions {
  // Time allowed to connect, and for the whole transfer, in milliseconds. A value of 0 or less
  // takes the default: a request without any time limit could hold a banner slot forever.
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  // Largest body accepted, in bytes. Checked against Content-Length (or a local file's size)
  // before anything is received, and again while the body streams in.
  std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

class WebRequest {
 public:
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Cheap and const so that a waiting task can test it every frame.
  bool IsDone() const { return done_; }
  // True once done when the request did not deliver: a transport error, a timeout, a body over
  // the cap, a refused URL or an HTTP status of 400 or more. False while running.
  bool Failed() const { return failed_; }
  // Human-readable reason for the failure ("HTTP 404", "body larger than 1024 bytes", the
  // transport's own text); empty on success and while running.
  std::string Error() const { return error_; }
  // Final HTTP status code; 0 when no HTTP response arrived (file URLs, refused URLs, a refused
  // connection) and while running.
  long Status() const { return status_; }
  // The body as text and as bytes. For an HTTP error status the server's body is kept (it may
  // explain the error); for every other failure both are empty.
  const std::string& Text() const;
  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  const std::string& Url() const { return url_; }

 private:
  friend class WebClient;

  WebRequest(std::string url, const WebRequestOptions& options);

  // Adds received bytes; false once the body would pass the cap (the transfer is then aborted).
  bool AppendBody(const char* data, std::size_t size);
  void Succeed(long status);
  void Fail(std::string error, long status = 0, bool keepBody = false);

  std::string url_;
  WebRequestOptions options_;
  bool done_ = false;
  bool failed_ = false;
  bool overCap_ = false;
  long status_ = 0;
  std::string error_;
  std::vector<unsigned char> receiving_;
  std::vector<unsigned char> bytes_;
  // Built on first use from bytes_, so a caller that only wants bytes pays for one copy.
  mutable std::string text_;
  mutable bool textReady_ = false;
};

}  // namespace fl
