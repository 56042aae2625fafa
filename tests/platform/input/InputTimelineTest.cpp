// The input timeline: events become input state in the right frames, calls reach objects by
// path, and bad lines are refused with their line number.

#include <gtest/gtest.h>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputTimeline.h"
#include "support/EngineTestRuntime.h"

namespace {

// Receives the scripted calls and records them, so a test can tell whether a call arrived, how
// often and with what argument.
class Target : public fl::Behaviour {
  FL_COMPONENT(Target)

 public:
  static void Describe(fl::ClassBuilder<Target>& c) {
    // These strings are the names a script gives as "method"; "Unknown" in the calls test is
    // deliberately not among them.
    c.Method("Hit", &Target::Hit).Method("Set", &Target::Set);
  }
  // Counts instead of setting a flag, so a call delivered twice would show as 2.
  int hits = 0;
  int value = 0;
  void Hit() { ++hits; }
  void Set(int v) { value = v; }
};

// Runs frames of 1/60 s, applying the timeline before each as the game does.
void Play(fltest::EngineTestRuntime& t, fl::InputTimeline& tl, int frames) {
  // Stops once a quit has been requested, so the frame count is an upper limit.
  for (int i = 0; i < frames && !t->QuitRequested(); ++i) {
    // Uses the time at the start of the frame: an event lands in the first frame that starts at or
    // after its time, so one at 0.04 waits for the frame at 3/60 = 0.05.
    tl.ApplyDue(t.rt(), t->Time());
    t->Frame(1.0 / 60.0);
  }
}

TEST(InputTimelineTest, KeysAreDownForOneFrameHeldUntilReleased) {
  fltest::EngineTestRuntime t;
  fl::InputTimeline tl;
  std::string err;
  // The comment line and the empty line between the events must be skipped, not refused.
  ASSERT_TRUE(
      tl.LoadText("{\"t\":0.05,\"key\":\"UpArrow\",\"down\":true}\n"
                  "# a comment\n\n"
                  "{\"t\":0.1,\"key\":\"UpArrow\",\"down\":false}\n",
                  "keys", err))
      << err;
  std::vector<std::string> seen;
  for (int i = 0; i < 9; ++i) {
    Play(t, tl, 1);
    const fl::Input& in = t->GetInput();
    // One string per frame: D for gone down, H for held, U for gone up, + for a positive vertical
    // axis. The axis follows the held key, so + disappears in the frame that shows U.
    seen.push_back(std::string(in.GetKeyDown(fl::KeyCode::UpArrow) ? "D" : "") +
                   (in.GetKey(fl::KeyCode::UpArrow) ? "H" : "") +
                   (in.GetKeyUp(fl::KeyCode::UpArrow) ? "U" : "") +
                   (in.GetAxisRaw("Vertical") > 0 ? "+" : ""));
  }
  // Frame 4 starts at t = 3/60 = 0.05; the release at 0.1 lands in frame 7.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "DH+", "H+", "H+", "U", "", ""}));
}

TEST(InputTimelineTest, TouchesPassThroughTheirPhasesFrameByFrame) {
  fltest::EngineTestRuntime t;
  // Needed because finger 4 goes down while finger 3 is still on the screen.
  t->GetInput().SetMultiTouchEnabled(true);
  fl::InputTimeline tl;
  std::string err;
  ASSERT_TRUE(
      tl.LoadText("{\"t\":0,\"touch\":{\"id\":3,\"phase\":\"began\",\"x\":10,\"y\":20}}\n"
                  "{\"t\":0.04,\"touch\":{\"id\":3,\"phase\":\"moved\",\"x\":15,\"y\":20}}\n"
                  "{\"t\":0.04,\"touch\":{\"id\":4,\"phase\":\"began\",\"x\":50,\"y\":60}}\n"
                  "{\"t\":0.06,\"touch\":{\"id\":3,\"phase\":\"ended\",\"x\":15,\"y\":20}}\n",
                  "touches", err))
      << err;
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Play(t, tl, 1);
    std::string frame;
    for (const auto& touch : t->GetInput().Touches())
      frame += std::to_string(touch.fingerId) + fl::TouchPhaseName(touch.phase) + " ";
    seen.push_back(frame);
  }
  // Frames start at 0, 0.017, 0.033, 0.05, 0.067 and 0.083 s. The events at 0.04 therefore show in
  // the fourth frame and the one at 0.06 in the fifth. An ended touch is reported for one frame
  // and then dropped, while finger 4, never lifted, stays stationary.
  EXPECT_EQ(seen, (std::vector<std::string>{"3began ", "3stationary ", "3stationary ", "3moved 4began ",
                                            "3ended 4stationary ", "4stationary "}));
}

TEST(InputTimelineTest, WithoutMultiTouchOnlyTheFirstFingerIsSeen) {
  fltest::EngineTestRuntime t;
  fl::InputTimeline tl;
  std::string err;
  ASSERT_TRUE(
      tl.LoadText("{\"t\":0,\"touch\":{\"id\":1,\"phase\":\"began\",\"x\":1,\"y\":1}}\n"
                  "{\"t\":0,\"touch\":{\"id\":2,\"phase\":\"began\",\"x\":2,\"y\":2}}\n",
                  "mt", err));
  // Both fingers go down at time 0 and so in the same frame; the count of 1 comes from multi-touch
  // being off by default, not from timing.
  Play(t, tl, 1);
  EXPECT_EQ(t->GetInput().TouchCount(), 1);
}

TEST(InputTimelineTest, CallsReachObjectsByPathEvenInactiveOnes) {
  fltest::EngineTestRuntime t;
  // Registered before Build, because the scene below names the component by its type.
  t->Registry().Register<Target>();
  t.Build({{"name", "GUI"},
           {"children", {{{"name", "Menu"}, {"active", false}, {"components", {{{"type", "Target"}}}}}}}});
  fl::InputTimeline tl;
  std::string err;
  ASSERT_TRUE(
      tl.LoadText("{\"t\":0,\"call\":{\"object\":\"GUI/Menu\",\"method\":\"Hit\"}}\n"
                  "{\"t\":0,\"call\":{\"object\":\"GUI/Menu\",\"method\":\"Set\",\"argument\":7}}\n"
                  "{\"t\":0,\"call\":{\"object\":\"GUI/Menu\",\"method\":\"Unknown\"}}\n"
                  "{\"t\":0,\"call\":{\"object\":\"Nowhere\",\"method\":\"Hit\"}}\n"
                  "{\"t\":0.5,\"quit\":true}\n",
                  "calls", err));
  // 600 frames would be 10 s; the quit event at 0.5 s ends the run long before that.
  Play(t, tl, 600);
  auto* target = t->FindAny("GUI/Menu")->GetComponent<Target>();
  // The unknown method and the missing object change nothing on the target, and neither keeps the
  // later quit event from being applied.
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(target->value, 7);
  EXPECT_TRUE(t->QuitRequested());
  // Events are applied only between frames, so the clock may be off by up to one frame.
  EXPECT_NEAR(t->Time(), 0.5, 1.0 / 60.0);
  EXPECT_TRUE(t->Log().Contains("timeline: no object \"Nowhere\""));
}

TEST(InputTimelineTest, RealClockEventsComeWhileTheGameClockIsPaused) {
  // The game clock stops at 0.5 s; an event at game time 1 waits for it, one at real time 1 does not.
  fltest::EngineTestRuntime t;
  t->Registry().Register<Target>();
  t.Build({{"name", "T"}, {"components", {{{"type", "Target"}}}}});
  fl::InputTimeline tl;
  std::string err;
  ASSERT_TRUE(
      tl.LoadText("{\"t\":1,\"call\":{\"object\":\"T\",\"method\":\"Hit\"}}\n"
                  "{\"t\":1,\"real\":true,\"call\":{\"object\":\"T\",\"method\":\"Set\",\"argument\":7}}\n",
                  "real", err))
      << err;
  EXPECT_EQ(tl.EventCount(), 2u);
  Target* target = t->Find("T")->GetComponent<Target>();
  // 30 frames bring both clocks to 0.5 s, before either event is due.
  Play(t, tl, 30);
  t->SetPaused("test", true);
  // 40 more frames take real time to 70/60, about 1.17 s, while game time stays where it was.
  Play(t, tl, 40);
  EXPECT_EQ(target->value, 7) << "real time is past 1 s";
  EXPECT_EQ(target->hits, 0) << "game time stands at 0.5 s";
  // The timeline is not finished while one event still waits on the game clock.
  EXPECT_FALSE(tl.Finished());
  // Lifts the pause under the same name it was set with.
  t->SetPaused("test", false);
  // Game time now runs from 0.5 to about 1.17 s and passes the waiting event at 1.
  Play(t, tl, 40);
  EXPECT_EQ(target->hits, 1);
  EXPECT_TRUE(tl.Finished());
}

TEST(InputTimelineTest, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    std::string text, expected;
  };
  // Each expected text is the source name given to LoadText, a line number counted from 1, and the
  // start of the reason. The first case has a good line before the bad one, to show that the
  // number is that of the bad line. A negative time is refused with the same message as a missing
  // one.
  for (const Case& c : std::vector<Case>{
           {"{\"t\":0,\"key\":\"UpArrow\"}\nnot json\n", "f:2: not a JSON object"},
           {"{\"key\":\"UpArrow\"}\n", "f:1: every event has a time"},
           {"{\"t\":-1,\"quit\":true}\n", "f:1: every event has a time"},
           {"{\"t\":0,\"key\":\"Hyperspace\"}\n", "f:1: unknown key"},
           {"{\"t\":0,\"dance\":true}\n", "f:1: no known event"},
           {"{\"t\":0,\"call\":{\"object\":3}}\n", "f:1: a call is"},
           {"{\"t\":0,\"touch\":{\"phase\":\"wiggle\"}}\n", "f:1: a touch is"},
           {"{\"t\":0,\"accel\":[1,2]}\n", "f:1: accel is"},
           {"{\"t\":0,\"real\":1,\"quit\":true}\n", "f:1: \"real\" is true or false"},
       }) {
    // A new timeline for each case, so the event count below belongs to that text alone.
    fl::InputTimeline tl;
    std::string err;
    EXPECT_FALSE(tl.LoadText(c.text, "f", err)) << c.text;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << " gave: " << err;
    EXPECT_EQ(tl.EventCount(), 0u);
  }
}

}  // namespace
