/*
 * Carries pictures from Submit to finished pixels through one queue guarded by mutex_. Submit
 * queues a job for Loop on the worker thread, or decodes it on the spot when inline and not
 * paused; both ways end in Run. The queue holds weak pointers, so the pointer Submit returns is
 * what keeps a waiting job alive. Decoding runs with the mutex released, so a long picture does
 * not block Pause or Waiting.
 */
#include "platform/render/ImageDecodeWorker.h"

#include <utility>

#include "platform/core/BuildThreads.h"

namespace fl {

DecodedPixels ImageDecodeWorker::Job::Take() {
  DecodedPixels out = std::move(result_);
  result_ = DecodedPixels{};
  // The reset result has neither error nor pixels, so a second call ends here, even when the first
  // returned a failure.
  if (out.Ok() && out.rgba.empty()) out.error = "image already taken";
  return out;
}

ImageDecodeWorker::Mode ImageDecodeWorker::BuildMode() {
  return kBuildHasThreads ? Mode::Worker : Mode::Inline;
}

std::shared_ptr<ImageDecodeWorker> ImageDecodeWorker::Shared() {
  static const std::shared_ptr<ImageDecodeWorker> shared = std::make_shared<ImageDecodeWorker>(BuildMode());
  return shared;
}

ImageDecodeWorker::ImageDecodeWorker(Mode mode) : mode_(mode) {
  if (mode_ == Mode::Worker) thread_ = std::thread([this] { Loop(); });
}

ImageDecodeWorker::~ImageDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  // The thread has ended, so whatever is still queued can only be finished here.
  std::lock_guard lock(mutex_);
  while (std::shared_ptr<Job> job = NextLocked()) {
    job->bytes_.reset();
    job->result_.error = "image decoder stopped";
    job->done_.store(true, std::memory_order_release);
  }
}

std::shared_ptr<ImageDecodeWorker::Job> ImageDecodeWorker::Submit(
    std::shared_ptr<const std::vector<unsigned char>> bytes, const ImageCaps& caps) {
  auto job = std::make_shared<Job>();
  job->bytes_ = std::move(bytes);
  job->caps_ = caps;
  {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Worker || paused_) {
      queue_.push_back(job);
      wake_.notify_one();
      return job;
    }
  }
  Run(*job);
  return job;
}

void ImageDecodeWorker::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void ImageDecodeWorker::Resume() {
  std::unique_lock lock(mutex_);
  paused_ = false;
  if (mode_ == Mode::Worker) {
    lock.unlock();
    wake_.notify_one();
    return;
  }
  while (std::shared_ptr<Job> job = NextLocked()) {
    lock.unlock();
    Run(*job);
    lock.lock();
  }
}

std::size_t ImageDecodeWorker::Waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ImageDecodeWorker::Run(Job& job) {
  const std::vector<unsigned char> empty;
  // Null bytes become an empty picture, which DecodePixels refuses with "empty image".
  const std::vector<unsigned char>& bytes = job.bytes_ ? *job.bytes_ : empty;
  job.result_ = ImageDecoder::DecodePixels(bytes.data(), bytes.size(), job.caps_);
  job.bytes_.reset();
  // Must come last: the release store pairs with the acquire in Done(), so whoever sees true also
  // sees the whole result_.
  job.done_.store(true, std::memory_order_release);
}

std::shared_ptr<ImageDecodeWorker::Job> ImageDecodeWorker::NextLocked() {
  while (!queue_.empty()) {
    std::shared_ptr<Job> job = queue_.front().lock();
    queue_.pop_front();
    if (job) return job;  // a job nobody holds is dropped undecoded
  }
  return nullptr;
}

void ImageDecodeWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (!paused_ && !queue_.empty()); });
    // Checked before the queue, so stopping leaves waiting jobs to the destructor.
    if (stop_) return;
    std::shared_ptr<Job> job = NextLocked();
    if (!job) continue;
    lock.unlock();
    Run(*job);
    // Let go of the job outside the lock: when its requester is gone, this frees the pixels.
    job.reset();
    lock.lock();
  }
}

}  // namespace fl
