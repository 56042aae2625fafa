#pragma once
// A web request whose result is a picture: the body of an http, https or file:/// GET, decoded
// into a texture once the transfer is done. A request that fails to transfer, or whose body is not
// a picture within the caps, is a failed image request with the reason in Error(). Main thread.
// The body is decoded by an image decode worker, so a large banner costs the frames nothing: the
// request is done once the transfer and then the decode are, and the texture is made then.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"
#include "platform/render/ImageDecodeWorker.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/Texture.h"

namespace fl {

class WebClient;
class WebRequest;

class ImageRequest {
 public:
  // Starts the GET; the body is capped at caps.maxBytes while it streams in. The body is decoded
  // by the given worker, or by the game's own (ImageDecodeWorker::Shared()) when none is given.
  static std::shared_ptr<ImageRequest> Get(WebClient& client, const std::string& url,
                                           const ImageCaps& caps = {},
                                           std::shared_ptr<ImageDecodeWorker> worker = nullptr);
  // A request that was never started: done at once and failed with this reason.
  static std::shared_ptr<ImageRequest> Refused(std::string url, std::string error);

  ImageRequest(const ImageRequest&) = delete;
  ImageRequest& operator=(const ImageRequest&) = delete;

  // Done once the transfer has failed, or its body has been decoded (or refused). The first look
  // after the transfer hands the body to the worker.
  bool IsDone() const;
  // True once done when there is no picture: the transfer failed or the bytes were refused.
  bool Failed() const;
  // Why; empty on success and while running.
  std::string Error() const;
  // The picture; null while running and on failure.
  TexturePtr Image() const;
  // The body as received (empty for refused requests and transport failures).
  const std::vector<unsigned char>& Bytes() const;
  const std::string& Url() const { return url_; }

 private:
  ImageRequest(std::string url, const ImageCaps& caps) : url_(std::move(url)), caps_(caps) {}
  // Makes the texture (or takes the reason) the first time a done request is looked at.
  void Settle() const;

  std::string url_;
  ImageCaps caps_;
  std::shared_ptr<WebRequest> web_;
  std::shared_ptr<ImageDecodeWorker> worker_;
  // The body's decode, from the first look after the transfer until the texture is made.
  mutable std::shared_ptr<ImageDecodeWorker::Job> decode_;
  mutable bool settled_ = false;
  mutable TexturePtr image_;
  mutable std::string error_;
};

// co_await WaitFor(request): resumes in the first frame in which the picture request is done.
inline Until WaitFor(std::shared_ptr<ImageRequest> request) {
  return Until([request = std::move(request)] { return !request || request->IsDone(); });
}

}  // namespace fl
