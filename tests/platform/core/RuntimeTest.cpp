// The runtime's semantics that the game relies on: frame order, first-frame hooks, destruction
// at the end of the frame, weak references, activation, messages and delayed calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "support/EngineTestRuntime.h"

namespace {

// Shared by the behaviours, the module and the tests here, so entries from different sources land
// in one list in the order they ran. It outlives a single test, which is why tests clear it before
// the stretch they check.
std::vector<std::string> gTrace;

// The hooks write label plus hook name to gTrace, so a test can compare whole sequences. Ping and
// Add count in fields instead, which lets the message tests check each instance by itself.
class Recorder : public fl::Behaviour {
  FL_COMPONENT(Recorder)

 public:
  // The strings given here are the names by which data sets the label and by which SendMessage and
  // Invoke find the methods. Renaming one breaks the tests that use the string, without a compile
  // error.
  static void Describe(fl::ClassBuilder<Recorder>& c) {
    c.Field("label", &Recorder::label)
        .Method("Ping", &Recorder::Ping)
        .Method("Add", &Recorder::Add)
        .Method("Delayed", &Recorder::Delayed);
  }
  std::string label = "r";
  int pings = 0;
  int added = 0;
  void Awake() override { gTrace.push_back(label + ".Awake"); }
  void OnEnable() override { gTrace.push_back(label + ".OnEnable"); }
  void OnDisable() override { gTrace.push_back(label + ".OnDisable"); }
  void Start() override { gTrace.push_back(label + ".Start"); }
  void FixedUpdate() override { gTrace.push_back(label + ".FixedUpdate"); }
  void Update() override { gTrace.push_back(label + ".Update"); }
  void LateUpdate() override { gTrace.push_back(label + ".LateUpdate"); }
  void OnDestroy() override { gTrace.push_back(label + ".OnDestroy"); }
  void Ping() { ++pings; }
  void Add(int n) { added += n; }
  void Delayed() { gTrace.push_back(label + ".Delayed"); }
};

// A second class with a Ping but no Add. It shows that a message goes by method name and not by
// class, and its friendRef is filled from a path in the data.
class Other : public fl::Behaviour {
  FL_COMPONENT(Other)

 public:
  static void Describe(fl::ClassBuilder<Other>& c) {
    c.Method("Ping", &Other::Ping).Field("friendRef", &Other::friendRef);
  }
  int pings = 0;
  fl::Ref<Recorder> friendRef;
  void Ping() { ++pings; }
};

// Keeps the game time of each call, so a test can check both how many calls came and when. The
// fixture does not register it, so it is added with AddComponent and not named in data.
class Counter : public fl::Behaviour {
  FL_COMPONENT(Counter)

 public:
  static void Describe(fl::ClassBuilder<Counter>& c) { c.Method("Tick", &Counter::Tick); }
  std::vector<double> at;
  void Tick() { at.push_back(Rt().Time()); }
};

// Writes to the same gTrace as Recorder, so the trace shows where the module calls fall between
// the behaviour hooks.
class TraceModule : public fl::EngineModule {
 public:
  void BeginFrame(fl::Runtime&) override { gTrace.push_back("module.BeginFrame"); }
  void PhysicsStep(fl::Runtime&, float) override { gTrace.push_back("module.PhysicsStep"); }
  void AfterUpdate(fl::Runtime&) override { gTrace.push_back("module.AfterUpdate"); }
  void Render(fl::Runtime&) override { gTrace.push_back("module.Render"); }
  void EndFrame(fl::Runtime&) override { gTrace.push_back("module.EndFrame"); }
};

// Spawns a Recorder-carrying object from the hook named in `when`.
class Spawner : public fl::Behaviour {
  FL_COMPONENT(Spawner)

 public:
  static void Describe(fl::ClassBuilder<Spawner>&) {}
  std::string when;
  bool done = false;
  void FixedUpdate() override { Maybe("FixedUpdate"); }
  void Update() override { Maybe("Update"); }
  // Does nothing unless the hook matches the chosen one, and acts once, because done is set before
  // the object is made. The label is assigned after AddComponent returns, so a hook run inside
  // that call would still trace under the default "r"; the test therefore looks at Start and
  // Update alone.
  void Maybe(const char* hook) {
    if (done || when != hook) return;
    done = true;
    auto* o = Rt().CreateObject("spawned");
    auto* r = o->AddComponent<Recorder>();
    r->label = std::string("spawned");
  }
};

class RuntimeTest : public ::testing::Test {
 protected:
  // The trace of the test before is dropped first. The two types are registered so that the node
  // data given to t.Build can name them.
  RuntimeTest() {
    gTrace.clear();
    t->Registry().Register<Recorder>();
    t->Registry().Register<Other>();
  }
  // Entries that begin with the prefix, in trace order. Searching backwards from position 0 can
  // match at the very start and nowhere else, so "a.Update" does not pick up "aa.Update".
  std::vector<std::string> TraceOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : gTrace)
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }
  fltest::EngineTestRuntime t;
};

TEST_F(RuntimeTest, OneFrameRunsTheHooksInTheDocumentedOrder) {
  t->AddModule(std::make_unique<TraceModule>());
  auto* o = t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "a"}}}}});
  auto* r = o->GetComponent<Recorder>();
  // A delay of zero still does not call at once: the trace checked next has no "a.Delayed". The
  // call comes due within the frame, between AfterUpdate and LateUpdate.
  r->Invoke("Delayed", 0.0f);
  // Build has already woken and enabled the behaviour; Start is left for the first frame, where it
  // comes before the first physics step.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  gTrace.clear();
  t->Frame(0.02);  // exactly one physics step
  EXPECT_EQ(gTrace,
            (std::vector<std::string>{"module.BeginFrame", "a.Start", "a.FixedUpdate", "module.PhysicsStep",
                                      "a.Update", "module.AfterUpdate", "a.Delayed", "a.LateUpdate",
                                      "module.Render", "module.EndFrame"}));
}

TEST_F(RuntimeTest, FixedStepsFollowGameTime) {
  t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "a"}}}}});
  t.Frames(60);  // one second at 60 frames a second
  // 50 steps in one second means a step of 0.02 seconds. At 60 frames a second that is fewer steps
  // than frames, so some frames run Update with no FixedUpdate.
  EXPECT_EQ(TraceOf("a.FixedUpdate").size(), 50u);
  EXPECT_EQ(TraceOf("a.Update").size(), 60u);
  EXPECT_NEAR(t->Time(), 1.0, 1e-9);
  // A long frame is caught up with at most a few steps.
  gTrace.clear();
  // One second would need 50 steps of 0.02; the limit from the options cuts that off, so a slow
  // frame cannot cause an ever longer one.
  t->Frame(1.0);
  EXPECT_EQ(TraceOf("a.FixedUpdate").size(), static_cast<std::size_t>(fl::RuntimeOptions{}.maxStepsPerFrame));
}

TEST_F(RuntimeTest, ObjectsMadeMidFrameStartBeforeTheirFirstUpdate) {
  struct Case {
    const char* when;
    // Frame in which the spawned behaviour starts, and whether it updates in that same frame.
    int startFrame;
  };
  // FixedUpdate comes before Update, so an object made there starts and updates in frame 1. One
  // made during Update has missed its turn and does both in frame 2.
  for (Case c : {Case{"FixedUpdate", 1}, Case{"Update", 2}}) {
    SCOPED_TRACE(c.when);
    // Each case gets a runtime of its own, so frame numbers and objects start afresh; the
    // fixture's runtime is not used.
    fltest::EngineTestRuntime rt;
    rt->Registry().Register<Recorder>();
    gTrace.clear();
    auto* host = rt->CreateObject("host");
    host->AddComponent<Spawner>()->when = c.when;
    for (int frame = 1; frame <= 3; ++frame) {
      // A marker in the trace, so the comparison shows in which frame an entry fell and not just
      // its place in the order.
      gTrace.push_back("frame" + std::to_string(frame));
      rt->Frame(0.02);
    }
    std::vector<std::string> spawned;
    for (auto& s : gTrace)
      if (s.rfind("frame", 0) == 0 || s == "spawned.Start" || s == "spawned.Update") spawned.push_back(s);
    // For the Update case this builds frame1, frame2, Start, Update, frame3, Update: Start once,
    // then Update in that frame and the later ones.
    std::vector<std::string> expected;
    for (int frame = 1; frame <= 3; ++frame) {
      expected.push_back("frame" + std::to_string(frame));
      if (frame == c.startFrame) expected.push_back("spawned.Start");
      if (frame >= c.startFrame) expected.push_back("spawned.Update");
    }
    EXPECT_EQ(spawned, expected);
  }
}

TEST_F(RuntimeTest, DestructionWaitsForTheEndOfTheFrameAndRefsThenReadAsNone) {
  auto* root = t.Build(
      {{"name", "Root"},
       {"components", {{{"type", "Recorder"}, {"label", "root"}}}},
       {"children", {{{"name", "Child"}, {"components", {{{"type", "Recorder"}, {"label", "child"}}}}}}}});
  fl::Ref<fl::SceneObject> rootRef(root);
  // A reference to a component further down the tree, to show that destroying the root also
  // empties references to what hangs below it.
  fl::Ref<Recorder> childRec(t->FindAny("Root/Child")->GetComponent<Recorder>());
  t.Frames(1);
  // This queues the tree. Until the frame ends the references still hold, while Find already
  // passes the object over, so game code can't pick up something that is about to go.
  t->Destroy(root);
  EXPECT_TRUE(rootRef) << "still there until the frame ends";
  EXPECT_TRUE(childRec);
  EXPECT_EQ(t->Find("Root"), nullptr) << "but no longer found";
  gTrace.clear();
  t.Frames(1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRec);
  EXPECT_EQ(childRec.Get(), nullptr);
  EXPECT_TRUE(t->AllObjects().empty());
  // No hooks ran for the doomed objects; each got OnDisable and OnDestroy once.
  EXPECT_TRUE(TraceOf("root.Update").empty());
  // The counts guard against a tree being put away twice, once for the root and again for the
  // child.
  EXPECT_EQ(TraceOf("root.OnDestroy").size(), 1u);
  EXPECT_EQ(TraceOf("child.OnDisable").size(), 1u);
  EXPECT_EQ(TraceOf("child.OnDestroy").size(), 1u);
}

// Many trees destroyed in one frame are put away together: a child and its parent both queued,
// siblings leaving a parent that stays, trees in the order they were destroyed.
TEST_F(RuntimeTest, TreesDestroyedTogetherGoInOrderAndOnceEach) {
  auto* holder = t.Build(
      {{"name", "Holder"},
       {"children",
        {{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "a"}}}}},
         {{"name", "B"},
          {"components", {{{"type", "Recorder"}, {"label", "b"}}}},
          {"children", {{{"name", "B1"}, {"components", {{{"type", "Recorder"}, {"label", "b1"}}}}}}}},
         {{"name", "C"}, {"components", {{{"type", "Recorder"}, {"label", "c"}}}}}}}});
  // Looked up before anything is destroyed, because the pointer is needed for the Destroy call
  // below.
  fl::SceneObject* b1 = t->FindAny("Holder/B/B1");
  fl::Ref<Recorder> b1Rec(b1->GetComponent<Recorder>());
  t.Frames(1);
  // The child first, then its parent, then a sibling.
  t->Destroy(b1);
  // B's tree still contains B1, which is already queued. B1 must not be destroyed a second time
  // with its parent.
  t->Destroy(t->FindAny("Holder/B"));
  t->Destroy(t->FindAny("Holder/A"));
  // Entries that end with the hook name, whatever the label. The size is compared first because
  // the subtraction is unsigned and would wrap round for an entry shorter than the hook.
  auto ending = [](const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& s : gTrace)
      if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0)
        out.push_back(s);
    return out;
  };
  gTrace.clear();
  t.Frames(1);
  EXPECT_FALSE(b1Rec);
  // The order is that of the Destroy calls, b1, b, a, and not the order of the children under
  // Holder, where A comes first.
  EXPECT_EQ(ending(".OnDestroy"), (std::vector<std::string>{"b1.OnDestroy", "b.OnDestroy", "a.OnDestroy"}));
  ASSERT_EQ(holder->GetTransform().Children().size(), 1u);
  EXPECT_EQ(holder->GetTransform().Children()[0]->Object().Name(), "C");
  // Holder and C are what remains of the five objects.
  EXPECT_EQ(t->AllObjects().size(), 2u);
  // The one left still runs.
  gTrace.clear();
  t.Frames(1);
  EXPECT_EQ(ending(".Update"), (std::vector<std::string>{"c.Update"}));
}

TEST_F(RuntimeTest, DestroyingOneComponentLeavesTheObject) {
  auto* o =
      t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "a"}}, {{"type", "Other"}}}}});
  fl::Ref<Recorder> rec(o->GetComponent<Recorder>());
  // Given a component, Destroy takes away that component alone; given an object, as in the tests
  // above, it takes the whole tree.
  t->Destroy(rec.Get());
  t.Frames(1);
  EXPECT_FALSE(rec);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(o->GetComponent<Other>(), nullptr);
}

TEST_F(RuntimeTest, ActivationDrivesAwakeEnableAndStart) {
  auto* o =
      t.Build({{"name", "A"}, {"active", false}, {"components", {{{"type", "Recorder"}, {"label", "a"}}}}});
  t.Frames(2);
  EXPECT_TRUE(gTrace.empty()) << "an inactive object is not awake";
  o->SetActive(true);
  // Both hooks run inside SetActive, before any frame. Start still waits for the next frame.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  t.Frames(1);
  EXPECT_EQ(TraceOf("a.Start").size(), 1u);
  auto* r = o->GetComponent<Recorder>();
  gTrace.clear();
  // Of the two frames that follow, neither may add an Update to the trace; the OnDisable from this
  // call is all there is.
  r->SetEnabled(false);
  t.Frames(2);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.OnDisable"}));
  gTrace.clear();
  // The behaviour is already disabled, so switching its object off gives no second OnDisable.
  o->SetActive(false);
  r->SetEnabled(true);  // enabled while the object is inactive: nothing yet
  EXPECT_TRUE(gTrace.empty());
  // Now the object is active and the behaviour enabled, so OnEnable comes. Awake does not come
  // again, which is why OnEnable must be the first entry.
  o->SetActive(true);
  t.Frames(1);
  EXPECT_EQ(gTrace.front(), "a.OnEnable");
  EXPECT_EQ(TraceOf("a.Start").size(), 0u) << "Start runs once in a behaviour's life";
}

TEST_F(RuntimeTest, ChildOfInactiveParentIsInactiveInHierarchy) {
  auto* p =
      t.Build({{"name", "P"},
               {"children", {{{"name", "C"}, {"components", {{{"type", "Recorder"}, {"label", "c"}}}}}}}});
  auto* c = t->Find("P/C");
  ASSERT_NE(c, nullptr);
  p->SetActive(false);
  // The child keeps its own flag when the parent is switched off; what changes is the state worked
  // out through its parents, and that is the one that Find and OnDisable follow.
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_EQ(t->Find("C"), nullptr);
  EXPECT_EQ(t->FindAny("P/C"), c);
  EXPECT_EQ(TraceOf("c.OnDisable").size(), 1u);
}

TEST_F(RuntimeTest, MessagesReachEveryBehaviourWithTheMethod) {
  auto* o = t.Build(
      {{"name", "A"}, {"components", {{{"type", "Recorder"}}, {{"type", "Other"}}, {{"type", "Recorder"}}}}});
  // Two Recorders and one Other sit on the object, and all three have a Ping. The unknown name on
  // the next line is passed over without an error.
  t->SendMessage(*o, "Ping");
  t->SendMessage(*o, "NoSuchMethod");
  t->SendMessage(*o, "Add", 5);
  t->SendMessage(*o, "Add", "not a number");  // wrong kind of argument: nothing happens
  auto recs = o->GetComponents<Recorder>();
  ASSERT_EQ(recs.size(), 2u);
  for (auto* r : recs) {
    EXPECT_EQ(r->pings, 1);
    // 5 and not 10 or 0: the number reached both Recorders once, and the text argument neither
    // changed the sum nor stopped anything.
    EXPECT_EQ(r->added, 5);
  }
  EXPECT_EQ(o->GetComponent<Other>()->pings, 1);
}

TEST_F(RuntimeTest, DelayedCallsOnceRepeatingCancelledAndUnknown) {
  auto* o = t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}}}}});
  auto* r = o->GetComponent<Recorder>();
  r->Invoke("Ping", 0.5f);
  // An unknown name is accepted and counts as pending. It is looked up when due, so a misspelt
  // name does not show here.
  r->Invoke("Nothing", 0.1f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking("Nothing"));
  // 0.45 seconds is short of the 0.5 asked for; the 0.1 that follows brings the total to about
  // 0.55 and past it.
  t.Seconds(0.45);
  EXPECT_EQ(r->pings, 0);
  t.Seconds(0.1);
  EXPECT_EQ(r->pings, 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_FALSE(r->IsInvoking("Nothing")) << "an unknown name is dropped quietly when due";

  // The repeating call: at 1.0, 1.25, 1.5, 1.75 ...
  auto* c = o->AddComponent<Counter>();
  // First call after 0.5 seconds, then one each 0.25. Counted from here that is 0.5, 0.75, 1.0 and
  // 1.25, so four calls fit into 1.3 seconds and the fifth, at 1.5, does not.
  c->InvokeRepeating("Tick", 0.5f, 0.25f);
  double start = t->Time();
  t.Seconds(1.3);
  ASSERT_EQ(c->at.size(), 4u);
  // Calls are made during a frame, so each may come up to one frame late; the tolerance is a
  // sixtieth of a second plus rounding.
  for (std::size_t i = 0; i < c->at.size(); ++i)
    EXPECT_NEAR(c->at[i] - start, 0.5 + 0.25 * i, 1.0 / 60.0 + 1e-6);
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking("Tick"));
  t.Seconds(1);
  EXPECT_EQ(c->at.size(), 4u);
}

TEST_F(RuntimeTest, DelayedCallsDieWithTheirBehaviour) {
  auto* o = t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", "a"}}}}});
  o->GetComponent<Recorder>()->InvokeRepeating("Delayed", 0.1f, 0.1f);
  // Destroyed before the first frame. One second would have held about ten calls, and the pending
  // count must return to zero so that no dead entry stays in the queue.
  t->Destroy(o);
  t.Seconds(1);
  EXPECT_TRUE(TraceOf("a.Delayed").empty());
  EXPECT_EQ(t->PendingInvokeCount(), 0u);
}

TEST_F(RuntimeTest, FindByNamePathAndTag) {
  t.Build({{"name", "GUI"},
           {"children",
            {{{"name", "MainMenu"}, {"children", {{{"name", "Play"}, {"tag", "Button"}}}}},
             {{"name", "Hidden"}, {"active", false}, {"children", {{{"name", "Deep"}}}}}}}});
  // A bare name is found at any depth, and Path gives the full way from the root.
  EXPECT_EQ(t->Find("Play")->Path(), "GUI/MainMenu/Play");
  EXPECT_EQ(t->Find("GUI/MainMenu/Play")->Name(), "Play");
  EXPECT_EQ(t->Find("/GUI/MainMenu")->Name(), "MainMenu");
  EXPECT_EQ(t->Find("MainMenu/Play")->Name(), "Play") << "a path may start below the roots";
  EXPECT_EQ(t->Find("/MainMenu"), nullptr) << "a leading slash means a root";
  // Hidden is inactive, which hides Deep from Find although Deep itself is not switched off.
  // FindAny ignores activity.
  EXPECT_EQ(t->Find("GUI/Hidden/Deep"), nullptr);
  EXPECT_NE(t->FindAny("GUI/Hidden/Deep"), nullptr);
  EXPECT_EQ(t->FindWithTag("Button")->Name(), "Play");
  EXPECT_EQ(t->Find("GUI/Nope"), nullptr);
}

TEST_F(RuntimeTest, ReferencesInDataResolveInsideTheTree) {
  auto* o =
      t.Build({{"name", "Root"},
               {"components", {{{"type", "Other"}, {"friendRef", "Arm/Hand"}}}},
               {"children",
                {{{"name", "Arm"},
                  {"children",
                   {{{"name", "Hand"}, {"components", {{{"type", "Recorder"}, {"label", "hand"}}}}}}}}}}});
  auto* other = o->GetComponent<Other>();
  // The field holds a Recorder, so the path "Arm/Hand" leads to the object and from there to its
  // component. Paths count from the root of the tree being built, without the root's own name.
  ASSERT_TRUE(other->friendRef);
  EXPECT_EQ(other->friendRef->label, "hand");
  t->Destroy(t->FindAny("Root/Arm"));
  t.Frames(1);
  EXPECT_FALSE(other->friendRef) << "a designer reference reads as none once its object is gone";
}

TEST_F(RuntimeTest, TimeStopsWhilePaused) {
  auto* o = t.Build({{"name", "A"}, {"components", {{{"type", "Recorder"}}}}});
  o->GetComponent<Recorder>()->Invoke("Ping", 0.5f);
  // The pause is set and lifted under the same name, "ad".
  t->SetPaused("ad", true);
  // Two seconds of frames, well past the 0.5 of the delayed call, yet game time stays at zero and
  // so the call does not come due.
  t.Frames(120);
  EXPECT_EQ(t->Time(), 0.0);
  EXPECT_EQ(o->GetComponent<Recorder>()->pings, 0);
  EXPECT_EQ(t->DeltaTime(), 0.0f);
  t->SetPaused("ad", false);
  // After the pause the delay runs its full length in game time: 0.6 seconds are enough for the
  // 0.5.
  t.Seconds(0.6);
  EXPECT_EQ(o->GetComponent<Recorder>()->pings, 1);
}

}  // namespace
