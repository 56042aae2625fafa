// Stepwise tasks: each kind of wait resumes at its point of the frame, tasks nest, and a task
// ends with its owner.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "support/EngineTestRuntime.h"

namespace {

// Filled by the host's hooks and by the tasks alike, so it shows between which hooks a task went
// on.
std::vector<std::string> gLog;

class Host : public fl::Behaviour {
  FL_COMPONENT(Host)

 public:
  static void Describe(fl::ClassBuilder<Host>&) {}
  void Update() override { gLog.push_back("Update"); }
  void LateUpdate() override { gLog.push_back("LateUpdate"); }
};

// Tells when a task's frame is destroyed. The bool is shared, so a test can still read it after
// the Flag is gone.
struct Flag {
  std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
  ~Flag() { *destroyed = true; }
};

// Goes through three kinds of wait in turn and logs the frame count after the first two, so the
// log shows both the place in the frame and the frame.
fl::Task Waits(fl::Runtime& rt) {
  gLog.push_back("start");
  co_await fl::NextFrame();
  gLog.push_back("next frame " + std::to_string(rt.FrameCount()));
  co_await fl::EndOfFrame();
  gLog.push_back("end of frame " + std::to_string(rt.FrameCount()));
  co_await fl::WaitSeconds(0.5f);
  gLog.push_back("after seconds");
}

fl::Task Child(int& counter) {
  co_await fl::NextFrame();
  ++counter;
  co_await fl::NextFrame();
  ++counter;
}

// Each inner task must run to its end before the next begins, so finished is set after four
// increments in all.
fl::Task Parent(int& counter, bool& finished) {
  co_await Child(counter);
  co_await Child(counter);
  finished = true;
}

class TaskTest : public ::testing::Test {
 protected:
  TaskTest() {
    gLog.clear();
    host = t->CreateObject("host")->AddComponent<Host>();
  }
  fltest::EngineTestRuntime t;
  Host* host;
};

TEST_F(TaskTest, EachWaitResumesAtItsPointOfTheFrame) {
  host->StartTask(Waits(t.rt()));
  EXPECT_EQ(gLog, (std::vector<std::string>{"start"})) << "a task runs to its first wait at once";
  t.Frames(1);
  t.Frames(1);
  // Started between frames, so its "next frame" is the first one.
  EXPECT_EQ(gLog, (std::vector<std::string>{"start", "Update", "next frame 1", "LateUpdate", "end of frame 1",
                                            "Update", "LateUpdate"}));
  gLog.clear();
  t.Seconds(0.45);
  // The wait began at the end of frame 1. One more frame and 0.45 seconds come to about 0.47,
  // still short of 0.5; the next 0.1 goes past it.
  EXPECT_TRUE(std::find(gLog.begin(), gLog.end(), "after seconds") == gLog.end());
  t.Seconds(0.1);
  EXPECT_TRUE(std::find(gLog.begin(), gLog.end(), "after seconds") != gLog.end());
  t.Frames(1);
  EXPECT_EQ(t->RunningTaskCount(), 0u);
}

class StartsInUpdate : public fl::Behaviour {
  FL_COMPONENT(StartsInUpdate)

 public:
  static void Describe(fl::ClassBuilder<StartsInUpdate>&) {}
  std::vector<long long> resumedIn;
  void Update() override {
    if (Rt().FrameCount() != 2) return;
    // The lambda takes the object as a parameter and captures nothing. Parameters are kept in the
    // coroutine's own frame, whereas captures would go with the temporary lambda at the end of
    // this statement.
    StartTask([](StartsInUpdate& self) -> fl::Task {
      co_await fl::NextFrame();
      self.resumedIn.push_back(self.Rt().FrameCount());
      co_await fl::EndOfFrame();
      self.resumedIn.push_back(self.Rt().FrameCount());
      co_await fl::EndOfFrame();
      self.resumedIn.push_back(self.Rt().FrameCount());
    }(*this));
  }
};

TEST_F(TaskTest, AWaitBegunInAFrameResumesInALaterOne) {
  auto* s = t->CreateObject("s")->AddComponent<StartsInUpdate>();
  t.Frames(5);
  // Begun during Update of frame 2, NextFrame resumes in 3. The end of frame 3 is still ahead, so
  // the first EndOfFrame resumes there; the second is begun at that very point and so waits for
  // frame 4.
  EXPECT_EQ(s->resumedIn, (std::vector<long long>{3, 3, 4}));
}

TEST_F(TaskTest, TasksNestAndRunToTheirEnd) {
  int count = 0;
  bool finished = false;
  host->StartTask(Parent(count, finished));
  t.Frames(1);  // started outside a frame: its first NextFrame resumes in this frame
  EXPECT_EQ(count, 1);
  t.Frames(3);
  // One increment a frame: the second Child starts in frame 2, when the first ends, and its own
  // first wait carries it to frame 3.
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(finished);
}

TEST_F(TaskTest, UntilResumesWhenTheTestHolds) {
  bool open = false;
  bool passed = false;
  // The test function is asked again as frames pass, so it must refer to the caller's variable; a
  // copy would stay false.
  auto task = [](bool& gate, bool& out) -> fl::Task {
    co_await fl::Until([&gate] { return gate; });
    out = true;
  };
  host->StartTask(task(open, passed));
  t.Frames(5);
  EXPECT_FALSE(passed);
  open = true;
  t.Frames(1);
  EXPECT_TRUE(passed);
}

TEST_F(TaskTest, ATaskEndsWithItsOwner) {
  auto destroyed = std::make_shared<bool>(false);
  int ticks = 0;
  auto body = [](std::shared_ptr<bool>* out, int& n) -> fl::Task {
    Flag f;
    *out = f.destroyed;
    for (;;) {
      ++n;
      co_await fl::NextFrame();
    }
  };
  host->StartTask(body(&destroyed, ticks));
  t.Frames(3);
  // Once at the start, before any frame, and once in each of the three frames.
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(*destroyed);
  t->Destroy(&host->Object());
  // The loop has no end of its own, so destroying the owner is what ends it. No tick is added in
  // this frame either, as the count at the end is still 4.
  t.Frames(1);
  EXPECT_TRUE(*destroyed) << "the task's frame, and what it holds, is gone with its owner";
  EXPECT_EQ(t->RunningTaskCount(), 0u);
  t.Frames(3);
  EXPECT_EQ(ticks, 4);
}

TEST_F(TaskTest, StopAllTasksStopsThemAtOnce) {
  int ticks = 0;
  auto body = [](int& n) -> fl::Task {
    for (;;) {
      ++n;
      co_await fl::NextFrame();
    }
  };
  host->StartTask(body(ticks));
  host->StartTask(body(ticks));
  t.Frames(1);
  // Two tasks, each with one tick at the start and one in the frame.
  EXPECT_EQ(ticks, 4);
  host->StopAllTasks();
  t.Frames(3);
  EXPECT_EQ(ticks, 4);
}

}  // namespace
