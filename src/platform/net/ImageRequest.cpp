/*
 * Chains a web transfer, a worker's decode and the making of a texture, moved along by the
 * caller's questions. IsDone submits the body once the transfer has succeeded, and Settle, run by
 * Failed, Error and Image, stores the outcome once. These const methods therefore change the
 * mutable fields.
 */
#include "platform/net/ImageRequest.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

namespace fl {

std::shared_ptr<ImageRequest> ImageRequest::Get(WebClient& client, const std::string& url,
                                                const ImageCaps& caps,
                                                std::shared_ptr<ImageDecodeWorker> worker) {
  std::shared_ptr<ImageRequest> r(new ImageRequest(url, caps));
  r->worker_ = worker ? std::move(worker) : ImageDecodeWorker::Shared();
  WebRequestOptions options;
  options.maxBodyBytes = caps.maxBytes;
  r->web_ = client.Get(url, options);
  return r;
}

std::shared_ptr<ImageRequest> ImageRequest::Refused(std::string url, std::string error) {
  std::shared_ptr<ImageRequest> r(new ImageRequest(std::move(url), ImageCaps{}));
  r->settled_ = true;
  // An empty reason is replaced, since an empty Error() stands for success or a running request.
  r->error_ = error.empty() ? std::string("request refused") : std::move(error);
  return r;
}

bool ImageRequest::IsDone() const {
  if (settled_ || !web_) return true;
  if (!web_->IsDone()) return false;
  if (web_->Failed()) return true;
  // Asked again in later frames, this finds the job already there and does not submit the body
  // twice.
  if (!decode_) {
    // The worker reads the body where the transfer left it; the job keeps the transfer alive.
    decode_ = worker_->Submit(std::shared_ptr<const std::vector<unsigned char>>(web_, &web_->Bytes()), caps_);
  }
  return decode_->Done();
}

void ImageRequest::Settle() const {
  if (settled_ || !IsDone()) return;
  settled_ = true;
  if (!web_) {
    error_ = "request not started";
    return;
  }
  if (web_->Failed()) {
    error_ = web_->Error();
    return;
  }
  DecodedImage decoded = ImageDecoder::ToTexture(decode_->Take());
  // settled_ is already true, so IsDone returns before it looks at decode_ and clearing it cannot
  // start a second decode.
  decode_.reset();
  image_ = std::move(decoded.texture);
  error_ = std::move(decoded.error);
}

bool ImageRequest::Failed() const {
  Settle();
  return settled_ && !image_;
}

std::string ImageRequest::Error() const {
  Settle();
  return error_;
}

TexturePtr ImageRequest::Image() const {
  Settle();
  return image_;
}

const std::vector<unsigned char>& ImageRequest::Bytes() const {
  static const std::vector<unsigned char> kNone;
  return web_ ? web_->Bytes() : kNone;
}

}  // namespace fl
