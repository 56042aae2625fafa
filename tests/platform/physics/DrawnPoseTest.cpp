// Where bodies are drawn between physics steps, and what resting bodies cost: the drawn pose
// runs evenly between the last two stepped poses while the stepped pose (what the game reads)
// stays as the step left it; children and followers are drawn with their body; a body put
// somewhere by hand is drawn there at once; a body asleep all step is not written at all.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"

namespace fltest {
namespace {

using fl::Vector3;

fl::Json Falling(const std::string& name, Vector3 at) {
  return Box(name, at, 1, {{"drag", 0}, {"angularDrag", 0}});
}

TEST(DrawnPose, FramesBetweenStepsShowTheBodyAlongItsLastStep) {
  // Frame clocks that fall between the 50 Hz steps in different ways.
  for (const double frame : {1.0 / 60.0, 1.0 / 144.0, 0.005, 0.03}) {
    SCOPED_TRACE(frame);
    EngineTestRuntime t;
    fl::SceneObject* box = t.Build(Falling("Box", {0, 50, 0}));
    fl::Transform& tf = box->GetTransform();
    BodyOf(box).SetVelocity({6, 0, 0});
    float before = tf.Position().x, last = before;  // stepped x before and after the last step
    long long steps = World(t).StepCount();
    float lastDrawn = tf.Position().x;
    std::vector<double> advance;
    for (int i = 0; i < 120; ++i) {
      t->Frame(frame);
      if (World(t).StepCount() != steps) {
        // Only the last step of a frame counts: the drawing stands between its two poses.
        before = World(t).StepCount() - steps > 1 ? before : last;
        steps = World(t).StepCount();
        last = tf.Position().x;
      }
      const float drawn = tf.DrawnPosition().x;
      if (i > 10 && frame <= 0.02) {
        const double a = t->StepFraction();
        EXPECT_NEAR(drawn, before + (last - before) * a, 1e-4) << "frame " << i;
        advance.push_back((drawn - lastDrawn) / (6 * frame));
      }
      EXPECT_GE(drawn, std::min(before, last) - 1e-4f);
      EXPECT_LE(drawn, std::max(before, last) + 1e-4f);
      lastDrawn = drawn;
    }
    // At a steady 6 m/s every frame shows 6 m/s worth of travel.
    for (double r : advance) EXPECT_NEAR(r, 1.0, 0.02);
  }
}

TEST(DrawnPose, DrawingBetweenStepsLeavesTheSteppedPosesAsTheyWere) {
  // The same tumble stepped once a frame, and on a 144 Hz clock that draws between the steps:
  // step for step, the poses the game reads are the same to the bit.
  auto ride = [](double frame) {
    EngineTestRuntime t;
    t.Build(Floor());
    fl::SceneObject* box = t.Build(Box("Box", {0, 3, 0}));
    fl::SceneObject* lid = t.Build(Box("Lid", {0.2f, 1, 0}, 1), &box->GetTransform());
    BodyOf(box).SetAngularVelocity({0, 0, 4});
    BodyOf(box).SetVelocity({3, 2, 0});
    std::vector<float> poses;
    long long steps = 0;
    while (World(t).StepCount() < 120) {
      t->Frame(frame);
      if (World(t).StepCount() == steps) continue;
      steps = World(t).StepCount();
      for (const fl::SceneObject* o : {box, lid}) {
        const fl::Transform& tf = o->GetTransform();
        poses.insert(poses.end(), {tf.Position().x, tf.Position().y, tf.Rotation().z, tf.Rotation().w});
      }
    }
    return poses;
  };
  const std::vector<float> once = ride(0.02), between = ride(1.0 / 144.0);
  ASSERT_EQ(once.size(), between.size());
  EXPECT_EQ(once, between);
}

TEST(DrawnPose, ChildrenAreCarriedAndFollowersShiftedWithTheirBody) {
  EngineTestRuntime t;
  fl::SceneObject* box = t.Build(Falling("Box", {0, 50, 0}));
  fl::SceneObject* lamp = t.Build({{"name", "Lamp"}, {"position", {1, 0, 0}}}, &box->GetTransform());
  fl::SceneObject* eye = t.Build({{"name", "Eye"}, {"position", {0, 50, -10}}});
  BodyOf(box).SetVelocity({6, 0, 0});
  BodyOf(box).SetAngularVelocity({0, 0, 3});
  eye->GetTransform().DrawWith(&box->GetTransform());
  for (int i = 0; i < 7; ++i) t->Frame(1.0 / 144.0);
  const fl::Transform& b = box->GetTransform();
  const Vector3 shift = b.DrawnPosition() - b.Position();
  ASSERT_GT(shift.Magnitude(), 1e-3f);  // between steps: drawn short of the stepped pose
  // The lamp is drawn at its place on the drawn body.
  const Vector3 lampWant = b.DrawnPosition() + b.DrawnRotation() * Vector3{1, 0, 0};
  EXPECT_NEAR(Vector3::Distance(lamp->GetTransform().DrawnPosition(), lampWant), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(b.DrawnPoint(lamp->GetTransform().Position()), lampWant), 0, 1e-4f);
  // The follower moves with the body but does not turn with it.
  EXPECT_NEAR(Vector3::Distance(eye->GetTransform().DrawnPosition(), eye->GetTransform().Position() + shift),
              0, 1e-4f);
  EXPECT_EQ(eye->GetTransform().DrawnRotation(), eye->GetTransform().Rotation());
  // Once it lets go it is drawn where it is.
  eye->GetTransform().DrawWith(nullptr);
  EXPECT_EQ(eye->GetTransform().DrawnPosition(), eye->GetTransform().Position());
  EXPECT_EQ(eye->GetTransform().DrawnStamp(), 0);
}

TEST(DrawnPose, ABodyPutSomewhereByHandIsDrawnThereAtOnce) {
  EngineTestRuntime t;
  fl::SceneObject* box = t.Build(Falling("Box", {0, 50, 0}));
  fl::Transform& tf = box->GetTransform();
  BodyOf(box).SetVelocity({6, 0, 0});
  for (int i = 0; i < 10; ++i) t->Frame(1.0 / 144.0);
  // Moved in the frame's logic, after its steps: that frame shows it where it was put.
  tf.SetPosition({100, 50, 0});
  World(t).BeforeRender(t.rt());
  EXPECT_EQ(tf.DrawnPosition(), tf.Position());
  // The steps after it start from there: never drawn between the old place and the new.
  for (int i = 0; i < 20; ++i) {
    t->Frame(1.0 / 144.0);
    EXPECT_GE(tf.DrawnPosition().x, 100 - 1e-3f);
    EXPECT_LE(tf.DrawnPosition().x, 101);
  }
}

TEST(DrawnPose, BodiesAsleepAllStepAreNotWritten) {
  EngineTestRuntime t;
  t.Build(Floor());
  fl::SceneObject* box = t.Build(Box("Box", {0, 0.6f, 0}));
  fl::SceneObject* other = t.Build(Box("Other", {3, 0.6f, 0}));
  fl::RigidBody& rb = BodyOf(box);
  for (int i = 0; i < 400 && !(rb.IsSleeping() && BodyOf(other).IsSleeping()); ++i) Steps(t, 1);
  ASSERT_TRUE(rb.IsSleeping());
  ASSERT_TRUE(BodyOf(other).IsSleeping());
  Steps(t, 1);
  const Vector3 rest = box->GetTransform().Position();
  const std::uint64_t version = box->GetTransform().Version();
  const std::uint64_t moves = t->TransformMoves();
  Steps(t, 50);
  EXPECT_EQ(box->GetTransform().Version(), version);
  EXPECT_EQ(t->TransformMoves(), moves);  // nothing at all was written
  EXPECT_EQ(box->GetTransform().Position(), rest);
  EXPECT_EQ(box->GetTransform().DrawnPosition(), rest);
  // Woken, it is written again; the other one sleeps on.
  rb.AddForce({0, 300, 0}, fl::ForceMode::Impulse);
  const std::uint64_t otherVersion = other->GetTransform().Version();
  Steps(t, 5);
  EXPECT_GT(box->GetTransform().Position().y, rest.y + 0.5f);
  EXPECT_EQ(other->GetTransform().Version(), otherVersion);
  // Put somewhere by hand while asleep, it wakes and goes on from there.
  Steps(t, 200);
  other->GetTransform().SetPosition({3, 4, 0});
  Steps(t, 30);
  EXPECT_LT(other->GetTransform().Position().y, 3.9f);
}

}  // namespace
}  // namespace fltest
