// The web module: a task waiting for a request resumes in the frame in which the request ends.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/ClassBuilder.h"
#include "platform/net/WebModule.h"
#include "support/EngineTestRuntime.h"

namespace {

// Notes down what its task sees on resuming, so the test can check it from outside the coroutine.
class Fetcher : public fl::Behaviour {
  FL_COMPONENT(Fetcher)

 public:
  static void Describe(fl::ClassBuilder<Fetcher>&) {}

  // The URL is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary would dangle once the task is suspended.
  fl::Task Fetch(std::string url) {
    auto request = Rt().Module<fl::WebModule>()->Get(url);
    co_await fl::WaitFor(request);
    resumedInFrame = Rt().FrameCount();
    doneAfterWait = request->IsDone();
    text = request->Text();
    failed = request->Failed();
  }

  // Stays at -1 until the task has resumed, which is what the test's loop waits for.
  long long resumedInFrame = -1;
  bool doneAfterWait = false;
  bool failed = false;
  std::string text;
};

TEST(WebModuleTest, TaskResumesOnceItsRequestIsDone) {
  fltest::EngineTestRuntime t;
  fl::WebModule& web = fl::AddWebModule(t.rt());
  EXPECT_EQ(&fl::AddWebModule(t.rt()), &web);  // added once

  const auto file = t.PlayerDir() / "feed.json";
  std::ofstream(file) << R"({"slots": []})";
  auto* f = t->CreateObject("fetcher")->AddComponent<Fetcher>();
  f->StartTask(f->Fetch(fl::WebClient::FileUrl(file.string())));
  auto* refused = t->CreateObject("refused")->AddComponent<Fetcher>();
  refused->StartTask(refused->Fetch("ftp://127.0.0.1/x"));  // fails at once: no wait at all
  // No frame has run yet, so this holds only if StartTask() ran the task straight through its
  // wait.
  EXPECT_TRUE(refused->doneAfterWait);
  EXPECT_TRUE(refused->failed);

  // Bounded at 200 frames, so a task that never resumes fails the check below instead of hanging
  // the test.
  for (int i = 0; i < 200 && f->resumedInFrame < 0; ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(f->resumedInFrame, 0);
  EXPECT_TRUE(f->doneAfterWait);
  EXPECT_FALSE(f->failed);
  EXPECT_EQ(f->text, R"({"slots": []})");
}

}  // namespace
