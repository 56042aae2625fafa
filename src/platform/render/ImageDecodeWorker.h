#pragma once
// Decodes downloaded pictures away from the game's frames: a 2048 x 2048 banner takes tens of
// milliseconds to decode, several frames' worth. Two forms with one behaviour:
//   Worker: a thread of its own decodes the pictures handed over, one at a time and in the order
//           they were handed over, so they are done in that order too;
//   Inline: for builds without threads, a picture is decoded where it is handed over, in the
//           frame that asks for it (as the game did before it had the worker).
// The game's thread hands over the bytes and looks at the job once a frame; the texture is made
// there, from the pixels, once the job is done. A job nobody holds any more is not decoded.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/ImageDecoder.h"

namespace fl {

class ImageDecodeWorker {
 public:
  enum class Mode { Worker, Inline };

  // One picture handed over. Done() may be asked on the game's thread at any time; the result
  // is read there once it is done.
  class Job {
   public:
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // The pixels or why there are none; taken once, after Done().
    DecodedPixels Take();

   private:
    friend class ImageDecodeWorker;
    std::shared_ptr<const std::vector<unsigned char>> bytes_;
    ImageCaps caps_;
    DecodedPixels result_;
    std::atomic<bool> done_{false};
  };

  // The form of this build: Worker, or Inline where the build has no threads.
  static Mode BuildMode();
  // The game's worker, in the build's form, made on first use.
  static std::shared_ptr<ImageDecodeWorker> Shared();

  explicit ImageDecodeWorker(Mode mode);
  // A decode under way is finished; jobs still waiting end refused ("image decoder stopped"),
  // so nobody waits on them for ever.
  ~ImageDecodeWorker();
  ImageDecodeWorker(const ImageDecodeWorker&) = delete;
  ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

  // Hands the bytes over; they are only read, and kept alive by the job until it is decoded.
  std::shared_ptr<Job> Submit(std::shared_ptr<const std::vector<unsigned char>> bytes, const ImageCaps& caps);

  // Holds decoding back until Resume(): jobs handed over wait (a decode under way finishes).
  // Inline, Resume() decodes the jobs that waited, on the calling thread.
  void Pause();
  void Resume();
  // Jobs handed over and not done yet, whether anyone still holds them or not.
  std::size_t Waiting() const;
  Mode GetMode() const { return mode_; }

 private:
  static void Run(Job& job);
  void Loop();
  // Takes the next job still held by someone; null when none waits. The mutex is held.
  std::shared_ptr<Job> NextLocked();

  const Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<Job>> queue_;
  bool paused_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace fl
