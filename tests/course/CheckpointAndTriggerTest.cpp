// Checkpoints, the respawn, the loose props that put themselves back, and the body trigger's
// crash and finish rules.

#include <gtest/gtest.h>

#include "course/BodyTrigger.h"
#include "course/Checkpoint.h"
#include "course/ResetDynamicObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PopupText.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

// Small scenes are built from inline descriptions, contacts are made by calling OnTriggerEnter by
// hand, and the outcome is read back from components and static fields. A test therefore picks the
// exact order of contacts without steering a bike into anything. The last checkpoint, the score,
// the crash flags and the finish flag are static, so they outlive a scene, and the fixture clears
// them around each test. The tests run a frame after building checkpoints, props or a bike, before
// the first contact or push.
class CourseRules : public ::testing::Test {
 protected:
  // The member t is already built when this body runs, so the statics are cleared after the
  // runtime exists but before a test makes its first object.
  CourseRules() {
    Checkpoint::ResetForTests();
    Motorcycle_Controller::ResetRunState();
    BodyTrigger::finish = false;
  }
  // A destructor body runs before the members are destroyed, so these resets happen while the
  // runtime and its scene are still alive.
  ~CourseRules() override {
    Checkpoint::ResetForTests();
    Motorcycle_Controller::ResetRunState();
  }
  // This checkpoint has neither a chime nor a pop-up, so tests using it also show that a pass
  // registers without them. "./Flag" is a path from the checkpoint to its own child, which lets
  // several checkpoints each colour their own flag.
  Checkpoint* MakeCheckpoint(const char* name, float x) {
    fl::SceneObject* o = t.Build(
        {{"name", name},
         {"tag", "Checkpoint"},
         {"position", {x, 0, 0}},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 4, 3}}},
           {{"type", "Checkpoint"}, {"motorcyclePrefab", "Motorcycle"}, {"objectToChangeColor", "./Flag"}}}},
         {"children", {{{"name", "Flag"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
    return o->GetComponent<Checkpoint>();
  }
  // Each call builds another object, so two calls with one tag give two separate parts. The
  // collider belongs to the scene object; the reference must not be used after that object is
  // destroyed.
  fl::Collider& Tagged(const char* tag) {
    fl::SceneObject* o = t.Build(
        {{"name", std::string("Part") + tag}, {"tag", tag}, {"components", {{{"type", "BoxCollider"}}}}});
    return *o->GetComponent<fl::Collider>();
  }
  fltest::TestRuntime t;
};

TEST_F(CourseRules, PassingACheckpointRemembersItAndItsScore) {
  Checkpoint* a = MakeCheckpoint("A", 10);
  Checkpoint* b = MakeCheckpoint("B", 20);
  t.Frames(1);
  fl::Collider& player = Tagged("Player");
  fl::Collider& prop = Tagged("Untagged");
  a->OnTriggerEnter(prop);
  EXPECT_FALSE(Checkpoint::lastPoint) << "only the tag it checks for counts";
  Motorcycle_Controller::score = 300;
  a->OnTriggerEnter(player);
  // What is remembered is the checkpoint's transform, not the component, hence the comparison with
  // the address of GetTransform().
  EXPECT_EQ(Checkpoint::lastPoint.Get(), &a->GetTransform());
  EXPECT_EQ(Checkpoint::ScoreAtLastPoint(), 300);
  EXPECT_EQ(t->FindAny("A/Flag")->GetComponent<fl::MeshRenderer>()->GetColor(), (fl::Color{0, 1, 0, 1}));
  // The score is raised between the two contacts so that a second recording would show: 500 would
  // replace the 300 held since the first.
  Motorcycle_Controller::score = 500;
  a->OnTriggerEnter(player);
  EXPECT_EQ(Checkpoint::ScoreAtLastPoint(), 300) << "the last checkpoint ignores further contacts";
  b->OnTriggerEnter(player);
  EXPECT_EQ(Checkpoint::ScoreAtLastPoint(), 500);
  Motorcycle_Controller::score = 700;
  a->OnTriggerEnter(player);  // an earlier one again becomes the last
  EXPECT_EQ(Checkpoint::lastPoint.Get(), &a->GetTransform());
  EXPECT_EQ(Checkpoint::ScoreAtLastPoint(), 700);
  EXPECT_EQ(t->FindAny("B/Flag")->GetComponent<fl::MeshRenderer>()->GetColor(), (fl::Color{0, 1, 0, 1}))
      << "a passed checkpoint keeps its colour";
  // Gone with its level: no checkpoint counts, whatever score is still held.
  t->Destroy(&a->Object());
  t.Frames(1);
  // lastPoint stops testing true once its transform is gone, so code that uses it has to test it
  // first, even after a pass was recorded.
  EXPECT_FALSE(Checkpoint::lastPoint);
}

TEST_F(CourseRules, APassedCheckpointLightsUpChimesAndSaysSoOnlyWhenItBecomesTheLast) {
  // A checkpoint as the levels have it, with its chime, and the head-up display's pop-up.
  auto gate = [&](const char* name) {
    // The flag starts grey, so turning green is a visible change. The description names no pop-up;
    // the checkpoint has to reach the one in the scene by itself.
    fl::SceneObject* o = t.Build(
        {{"name", name},
         {"tag", "Checkpoint"},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}},
           {{"type", "AudioSource"}, {"clip", "sounds/checkpoint.wav"}, {"playOnAwake", false}},
           {{"type", "Checkpoint"}, {"motorcyclePrefab", "Motorcycle"}, {"objectToChangeColor", "./Flag"}}}},
         {"children",
          {{{"name", "Flag"},
            {"components", {{{"type", "MeshRenderer"}, {"color", {0.6, 0.6, 0.6, 1}}}}}}}}});
    return o->GetComponent<Checkpoint>();
  };
  Checkpoint* a = gate("A");
  Checkpoint* b = gate("B");
  auto* popup =
      t.Build({{"name", "checkpoint popup"},
               {"components", {{{"type", "ScreenText"}}, {{"type", "PopupText"}, {"duration", 1.4}}}}})
          ->GetComponent<fl::PopupText>();
  t.Frames(1);
  fl::Collider& player = Tagged("Player");
  fl::Collider& prop = Tagged("Untagged");
  auto flag = [&](const char* gateName) {
    return t->FindAny(std::string(gateName) + "/Flag")->GetComponent<fl::MeshRenderer>()->GetColor();
  };
  auto chime = [&](Checkpoint* c) { return c->Object().GetComponent<fl::AudioSource>(); };
  // The grey must match the 0.6 given to the flags above, since colours are compared exactly.
  const fl::Color grey{0.6f, 0.6f, 0.6f, 1}, green{0, 1, 0, 1};
  EXPECT_EQ(flag("A"), grey);
  EXPECT_FALSE(popup->Showing()) << "nothing said before a pass";
  struct Contact {
    Checkpoint* gate;
    fl::Collider* by;
    bool registers;  // lights up, chimes and pops up
    const char* why;
  };
  // The order of the rows matters, because each relies on the last checkpoint left by those before
  // it. Row three is ignored because row two made A the last; row six registers because row four
  // made B the last.
  const Contact contacts[] = {
      {a, &prop, false, "a loose prop is not the rider"},
      {a, &player, true, "the first pass"},
      {a, &player, false, "another part of the same bike"},
      {b, &player, true, "the next checkpoint"},
      {b, &player, false, "already the last one"},
      {a, &player, true, "back at an earlier one: the last again"},
  };
  for (const Contact& c : contacts) {
    // Adds the row's reason to a failure message, which otherwise would not tell which contact
    // went wrong.
    SCOPED_TRACE(c.why);
    // Everything back to unseen, so each contact shows only what it does itself.
    popup->Hide();
    chime(a)->Stop();
    chime(b)->Stop();
    // An ignored contact must leave the colour as it was, and that differs by row: grey for the
    // loose prop, green for the repeated contacts.
    const fl::Color flagBefore = flag(c.gate == a ? "A" : "B");
    c.gate->OnTriggerEnter(*c.by);
    EXPECT_EQ(chime(c.gate)->IsPlaying(), c.registers);
    EXPECT_EQ(popup->Showing(), c.registers);
    if (c.registers) {
      EXPECT_EQ(popup->Text(), Checkpoint::kPassedText);
      EXPECT_EQ(flag(c.gate == a ? "A" : "B"), green);
    } else {
      EXPECT_EQ(flag(c.gate == a ? "A" : "B"), flagBefore);
    }
  }
  EXPECT_EQ(flag("A"), green);
  EXPECT_EQ(flag("B"), green) << "a passed checkpoint stays lit";
  // The pop-up goes by itself.
  t.Seconds(1.5);
  // No frame runs during the loop, so the last pass still has its full 1.4 seconds to show, and
  // 1.5 seconds outlast it.
  EXPECT_FALSE(popup->Showing());
  // Without a pop-up in the scene (a test course), a pass still counts.
  t->Destroy(&popup->Object());
  t.Frames(1);
  // B is used because the table ended with A as the last; another contact with A would be ignored
  // and prove nothing.
  b->OnTriggerEnter(player);
  EXPECT_EQ(Checkpoint::lastPoint.Get(), &b->GetTransform());
}

TEST_F(CourseRules, ResetPutsAnUprightBikeAtTheLastCheckpointWithItsScore) {
  Checkpoint* a = MakeCheckpoint("A", 42);
  // The checkpoint is tilted by 30 degrees so that an upright bike shows that its rotation is not
  // taken from the checkpoint.
  a->GetTransform().SetRotation(fl::Quaternion::Euler(0, 0, 30));
  t.Frames(1);
  Checkpoint::Reset();  // nothing passed yet: nothing happens
  EXPECT_EQ(t->Find("Motorcycle(Clone)"), nullptr);
  Motorcycle_Controller::score = 300;
  a->OnTriggerEnter(Tagged("Player"));
  Motorcycle_Controller::score = 900;  // flips after the checkpoint do not count
  Checkpoint::Reset();
  // The name is that of the prefab given to MakeCheckpoint plus "(Clone)". The bike is looked up
  // before another frame runs, so Reset must create it at once and its position is still exact.
  fl::SceneObject* bike = t->Find("Motorcycle(Clone)");
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->GetTransform().Position(), (fl::Vector3{42, 0, 0}));
  EXPECT_EQ(bike->GetTransform().Rotation(), fl::Quaternion::Identity());
  EXPECT_EQ(Motorcycle_Controller::score, 300);
  // The flags are set after Reset, so it is the frame that follows, not Reset itself, that has to
  // clear them.
  Motorcycle_Controller::crash = Motorcycle_Controller::crashed = true;
  Motorcycle_Controller::isControllable = false;
  t.Frames(1);
  // The new bike's start step gives control back at once.
  EXPECT_FALSE(Motorcycle_Controller::crash);
  EXPECT_FALSE(Motorcycle_Controller::crashed);
  EXPECT_TRUE(Motorcycle_Controller::isControllable);
}

// Without gravity only the speeds set below move the props, and the two drift apart, one along x
// and one upward.
TEST_F(CourseRules, LoosePropsAreStoppedAndPutBackEveryFiveSeconds) {
  auto prop = [&](const char* name, fl::Vector3 at) {
    return t.Build({{"name", name},
                    {"position", {at.x, at.y, at.z}},
                    {"components",
                     {{{"type", "RigidBody"}, {"useGravity", false}},
                      {{"type", "BoxCollider"}},
                      {{"type", "ResetDynamicObject"}}}}});
  };
  fl::SceneObject* crate = prop("Crate", {5, 1, 0});
  fl::SceneObject* atOrigin = prop("AtOrigin", {0, 0, 0});
  auto* crateBody = crate->GetComponent<fl::RigidBody>();
  auto* originBody = atOrigin->GetComponent<fl::RigidBody>();
  t.Frames(1);
  crateBody->SetVelocity({3, 0, 0});
  originBody->SetVelocity({0, 3, 0});
  t.Seconds(4.5);
  // At 3 units a second for 4.5 seconds the crate gets from 5 to about 18.5, so it has clearly not
  // been put back yet.
  EXPECT_GT(crate->GetTransform().Position().x, 10);
  // Brings the total to about 5.1 seconds, just past the five-second mark. The crate is stopped as
  // it is put back, so it is still at its place when checked.
  t.Seconds(0.6);
  EXPECT_NEAR(crate->GetTransform().Position().x, 5, 0.1) << "back in place";
  EXPECT_NEAR(crateBody->Velocity().SqrMagnitude(), 0, 1e-6) << "and at rest";
  // A prop that started at the origin is stopped but never moved back.
  EXPECT_NEAR(originBody->Velocity().SqrMagnitude(), 0, 1e-6);
  // About five seconds at 3 units a second leave it near 15, where it stays once stopped.
  EXPECT_GT(atOrigin->GetTransform().Position().y, 10);
}

TEST_F(CourseRules, CrashMessagesByDeviceAndCheckpoint) {
  // The first argument chooses between key and touch wording, the second puts the checkpoint line
  // ahead of the restart line. The spaces around the line break are part of the text.
  EXPECT_EQ(BodyTrigger::CrashMessage(false, false), "PRESS 'R' TO RESTART");
  EXPECT_EQ(BodyTrigger::CrashMessage(false, true),
            "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART");
  EXPECT_EQ(BodyTrigger::CrashMessage(true, false), "TAP ON SCREEN WITH 2 FINGERS TO RESTART");
  EXPECT_EQ(BodyTrigger::CrashMessage(true, true),
            "TAP ON SCREEN TO GO TO LAST CHECKPOINT \n TAP ON SCREEN WITH 2 FINGERS TO RESTART");
}

TEST_F(CourseRules, TheBodyTriggerCrashesOnAnythingButCheckpointsAndTheFinish) {
  t.Build({{"name", "crash text"}, {"components", {{{"type", "ScreenText"}}}}});
  t.Build({{"name", "win text"}, {"components", {{{"type", "ScreenText"}}}}});
  // The trigger sits two levels below the controller and is given no reference to it, so it has to
  // find its bike through its parents. "Wheel" is the path to the rear wheel, whose body the
  // finish locks.
  fl::SceneObject* bike = t.Build(
      {{"name", "Motorcycle"},
       {"components", {{{"type", "Motorcycle_Controller"}, {"rearWheel", "Wheel"}}}},
       {"children",
        {{{"name", "Wheel"},
          {"components", {{{"type", "RigidBody"}, {"useGravity", false}}, {{"type", "SphereCollider"}}}}},
         {{"name", "Torso"},
          {"components", {{{"type", "CapsuleCollider"}}}},
          {"children", {{{"name", "Trigger"}, {"components", {{{"type", "BodyTrigger"}}}}}}}}}}});
  auto* trigger = t->FindAny("Motorcycle/Torso/Trigger")->GetComponent<BodyTrigger>();
  auto* crashText = t->Find("crash text")->GetComponent<fl::ScreenText>();
  t.Frames(1);
  EXPECT_EQ(trigger->Bike(), bike->GetComponent<Motorcycle_Controller>());
  EXPECT_FALSE(crashText->Enabled()) << "hidden at start";
  trigger->OnTriggerEnter(Tagged("Checkpoint"));
  EXPECT_FALSE(Motorcycle_Controller::crash);
  trigger->OnTriggerEnter(Tagged("Untagged"));
  EXPECT_TRUE(Motorcycle_Controller::crash);
  EXPECT_TRUE(crashText->Enabled());
  // No checkpoint has been passed in this test, so the message offers only the restart.
  EXPECT_EQ(crashText->Text(), "PRESS 'R' TO RESTART");
  // A marker text: if the second contact ran the crash again, the message would be written over
  // it.
  crashText->SetText("unchanged");
  trigger->OnTriggerEnter(Tagged("Untagged"));
  EXPECT_EQ(crashText->Text(), "unchanged") << "a second contact changes nothing";
  trigger->OnTriggerEnter(Tagged("Finish"));
  EXPECT_FALSE(BodyTrigger::finish) << "the finish by tag needs no crash";

  // Clears the crash so that the same trigger can now meet the finish as an uncrashed rider; the
  // contact above was refused only because of that state.
  Motorcycle_Controller::ResetRunState();
  trigger->OnTriggerEnter(Tagged("Finish"));
  EXPECT_TRUE(BodyTrigger::finish);
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  // Finishing also takes control from the rider and stops the rear wheel from turning.
  EXPECT_TRUE(t->FindAny("Motorcycle/Wheel")->GetComponent<fl::RigidBody>()->RotationLocked());
}

}  // namespace
}  // namespace fltest
