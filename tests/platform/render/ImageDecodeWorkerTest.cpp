// The picture decode worker: the same pixels and the same refusals as a decode on the game's
// thread, in both forms (a thread of its own, or where the job is handed over); jobs done in the
// order they were handed over; jobs nobody holds dropped; a stopped worker leaves nobody waiting.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/render/EncodedImages.h"
#include "platform/render/ImageDecodeWorker.h"

namespace {

using fl::ImageDecodeWorker;
using Bytes = std::vector<unsigned char>;

// Moves the bytes into shared, read-only storage, so a job can keep them alive after the caller
// has let go.
std::shared_ptr<const Bytes> Share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// Polls for at least 5 s if need be, then returns the final state, so a job that hangs fails an
// assertion instead of blocking the run. A finished job returns without sleeping.
bool WaitDone(const ImageDecodeWorker::Job& job) {
  for (int i = 0; i < 5000 && !job.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return job.Done();
}

// The parameter is the worker's form, so each TEST_P below runs once with a thread and once
// inline.
class ImageDecodeWorkerTest : public ::testing::TestWithParam<ImageDecodeWorker::Mode> {};

TEST_P(ImageDecodeWorkerTest, PixelsAndRefusalsMatchADecodeOnTheGameThread) {
  ImageDecodeWorker worker(GetParam());
  const Bytes png = fltest::PngBytes(32, 32, 3);
  // Half of the file keeps the valid PNG start, so the decoder gets past the signature before the
  // data runs out.
  const Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const std::string bmpText = "BM this is not a supported format";
  struct Case {
    const char* name;
    Bytes bytes;
    fl::ImageCaps caps;
  };
  // The caps are width, height and encoded bytes. The 32 x 32 picture breaks one at a time: 32
  // over 31, 32 over 16, or one byte too many.
  const std::vector<Case> cases = {
      {"png", png, {}},
      {"jpeg", fltest::JpegBytes(24, 16, 2), {}},
      {"empty", {}, {}},
      {"garbage", Bytes(500, 0x5a), {}},
      {"another format", Bytes(bmpText.begin(), bmpText.end()), {}},
      {"truncated", truncated, {}},
      {"wider than the cap", png, {31, 2048, 1 << 20}},
      {"taller than the cap", png, {2048, 16, 1 << 20}},
      {"more bytes than the cap", png, {2048, 2048, png.size() - 1}},
      {"huge declared size", fltest::PngHeaderDeclaring(100000, 100000), {}},
      {"over the engine's side limit", fltest::PngHeaderDeclaring(9000, 10), {100000, 100000, 1 << 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direct decode is the reference. The table holds no expected results, only inputs on
    // which both ways must agree, down to the error text.
    const fl::DecodedImage here = fl::ImageDecoder::Decode(c.bytes, c.caps);
    auto job = worker.Submit(Share(c.bytes), c.caps);
    ASSERT_TRUE(WaitDone(*job));
    // The job hands back plain pixels; the texture is made here, on the calling thread.
    const fl::DecodedImage there = fl::ImageDecoder::ToTexture(job->Take());
    EXPECT_EQ(there.error, here.error);
    ASSERT_EQ(there.Ok(), here.Ok());
    // A refused picture has no texture to compare.
    if (!here.Ok()) continue;
    EXPECT_EQ(there.texture->Width(), here.texture->Width());
    EXPECT_EQ(there.texture->Height(), here.texture->Height());
    EXPECT_EQ(there.texture->Pixels(), here.texture->Pixels());
  }
}

TEST_P(ImageDecodeWorkerTest, PausedJobsWaitAndThenFinishInTheOrderHandedOver) {
  ImageDecodeWorker worker(GetParam());
  worker.Pause();
  std::vector<std::shared_ptr<ImageDecodeWorker::Job>> jobs;
  // Heights 100 to 105 mark the jobs, so each result can be matched to its place in the queue.
  for (int i = 0; i < 6; ++i) jobs.push_back(worker.Submit(Share(fltest::PngBytes(200, 100 + i, i)), {}));
  // Gives a worker thread time to start a job wrongly before the checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const auto& job : jobs) EXPECT_FALSE(job->Done());
  EXPECT_EQ(worker.Waiting(), jobs.size());

  worker.Resume();
  // One at a time, first in first out: whenever a job is done, every earlier one is too.
  bool inOrder = true;
  for (int i = 0; i < 5000 && !jobs.back()->Done(); ++i) {
    bool later = false;
    // Goes from newest to oldest on purpose. Read the other way, an early job could finish just
    // after it was looked at, and a later one seen done would look out of order. Here, job 3 done
    // followed by job 2 not done is a real violation.
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
      if ((*it)->Done())
        later = true;
      else if (later)
        inOrder = false;
    }
    std::this_thread::yield();
  }
  EXPECT_TRUE(inOrder);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WaitDone(*jobs[i]));
    const fl::DecodedPixels p = jobs[i]->Take();
    EXPECT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.height, 100 + static_cast<int>(i));
  }
}

TEST_P(ImageDecodeWorkerTest, JobsNobodyHoldsAreDroppedAndTheWorkerGoesOn) {
  ImageDecodeWorker worker(GetParam());
  worker.Pause();
  // Watches the bytes without owning them. It is set before the move below, which leaves the local
  // pointer empty.
  std::weak_ptr<const Bytes> bytes;
  {
    auto shared = Share(fltest::PngBytes(64, 64));
    bytes = shared;
    // The job is held only until this block ends, while the worker is still paused, so it loses
    // its holder before it can start.
    auto dropped = worker.Submit(std::move(shared), {});
  }
  worker.Resume();
  for (int i = 0; i < 5000 && worker.Waiting() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(worker.Waiting(), 0u);
  EXPECT_TRUE(bytes.expired());  // nothing kept of the dropped job

  auto next = worker.Submit(Share(fltest::PngBytes(5, 7)), {});
  ASSERT_TRUE(WaitDone(*next));
  EXPECT_EQ(next->Take().width, 5);
}

TEST_P(ImageDecodeWorkerTest, AStoppedWorkerRefusesTheJobsStillWaiting) {
  std::shared_ptr<ImageDecodeWorker::Job> job;
  {
    ImageDecodeWorker worker(GetParam());
    worker.Pause();
    // Pausing first guarantees that the job is still waiting when the worker is destroyed at the
    // end of the block.
    job = worker.Submit(Share(fltest::PngBytes(16, 16)), {});
  }
  // Checked without waiting: the destructor must already have finished the job, or a caller
  // polling it would never get an answer.
  ASSERT_TRUE(job->Done());
  EXPECT_EQ(job->Take().error, "image decoder stopped");
}

INSTANTIATE_TEST_SUITE_P(BothForms, ImageDecodeWorkerTest,
                         ::testing::Values(ImageDecodeWorker::Mode::Worker, ImageDecodeWorker::Mode::Inline),
                         [](const auto& info) {
                           return info.param == ImageDecodeWorker::Mode::Worker ? "Worker" : "Inline";
                         });

TEST(ImageDecodeWorkerBuildTest, TheGameSharesOneWorkerInTheBuildsForm) {
  // Both calls must return the same worker, not a new one each time.
  EXPECT_EQ(ImageDecodeWorker::Shared(), ImageDecodeWorker::Shared());
  EXPECT_EQ(ImageDecodeWorker::Shared()->GetMode(), ImageDecodeWorker::BuildMode());
#if defined(__EMSCRIPTEN__) || defined(FLIPLINE_SINGLE_THREADED)
  // These builds must not rely on a thread, so jobs run where they are handed over.
  EXPECT_EQ(ImageDecodeWorker::BuildMode(), ImageDecodeWorker::Mode::Inline);
#else
  EXPECT_EQ(ImageDecodeWorker::BuildMode(), ImageDecodeWorker::Mode::Worker);
#endif
}

}  // namespace
