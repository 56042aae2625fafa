// The camera followers and the spline-driven obstacles.

#include <gtest/gtest.h>

#include <cmath>

#include "course/CameraFollow2D.h"
#include "course/SmoothFollow.h"
#include "course/SplineAnimator.h"
#include "support/TestRuntime.h"

namespace {

// Checks motion against positions worked out by hand, for obstacles that ride a spline and for two
// cameras that follow a target. The table of folded times comes first, because the obstacle tests
// see the same rules again as places along a rail. In the scenes, references to the spline or
// target are set in code after the objects are built and before the first frame runs.
TEST(SplineAnimatorTest, WrapValueFoldsTimeByMode) {
  struct Case {
    float v;
    int mode;
    float expected;
  };
  // Mode 2 repeats, so -0.25 becomes 0.75 and exactly 2.0 becomes 0. Mode 4 runs back from the
  // end, so 1.6 gives 2 - 1.6 = 0.4. Mode 1 holds at either end, mode 8 holds 1.25 at 1, mode 0
  // folds it as mode 2 does, and mode 3 leaves it as it is.
  for (Case c : {Case{1.25f, 2, 0.25f}, Case{1.25f, 4, 0.75f}, Case{1.25f, 1, 1.0f}, Case{1.25f, 3, 1.25f},
                 Case{-0.25f, 2, 0.75f}, Case{1.25f, 0, 0.25f}, Case{1.25f, 8, 1.0f}, Case{-0.5f, 1, 0.0f},
                 Case{0.4f, 4, 0.4f}, Case{1.6f, 4, 0.4f}, Case{2.0f, 2, 0.0f}, Case{0.5f, 16, 0.5f}}) {
    EXPECT_NEAR(SplineAnimator::WrapValue(c.v, 0, 1, c.mode), c.expected, 1e-6) << c.v << " mode " << c.mode;
  }
  // 7 lies 5 past the start of a range 2 long, which leaves 1, and 2 + 1 = 3.
  EXPECT_NEAR(SplineAnimator::WrapValue(7, 2, 4, 2), 3, 1e-6) << "a range that does not start at 0";
}

class ObstacleTest : public ::testing::Test {
 protected:
  // The rail runs from x = 0 to x = 10, so an obstacle's x is ten times its folded time.
  fl::SceneObject* Make(int mode, float offSet = 0, float speed = 1) {
    t.Build({{"name", "Rail"}, {"components", {{{"type", "Spline"}, {"points", {{0, 0, 0}, {10, 0, 0}}}}}}});
    return t.Build({{"name", "Saw"},
                    {"components",
                     {{{"type", "SplineAnimator"},
                       {"spline", nullptr},
                       {"wrapMode", mode},
                       {"offSet", offSet},
                       {"speed", speed}}}}});
  }
  // The animator is built with a null spline, so this has to run before the first frame.
  SplineAnimator* Anim(fl::SceneObject* o) {
    auto* a = o->GetComponent<SplineAnimator>();
    a->spline = t->Find("Rail")->GetComponent<fl::Spline>();
    return a;
  }
  fltest::TestRuntime t;
};

TEST_F(ObstacleTest, RunsAlongItsSplineInLoopModeFromItsOffset) {
  auto* saw = Make(2, 0.5f, 0.5f);
  Anim(saw);
  t.Frames(1);
  // One frame of 1/60 s at speed 0.5 adds about 0.008 to the offset 0.5, so x is about 5.08.
  EXPECT_NEAR(saw->GetTransform().Position().x, 5.0f + 10 * 0.5f / 60, 0.05);
  t.Seconds(1.0);  // 0.5 further: wrapped past the end back to the start
  EXPECT_NEAR(saw->GetTransform().Position().x, 10 * 0.5f / 60, 0.1);
}

TEST_F(ObstacleTest, APausedObstacleKeepsItsPlaceAndItsTime) {
  auto* saw = Make(1, 0, 0.25f);
  auto* a = Anim(saw);
  t.Seconds(1);
  fl::Vector3 at = saw->GetTransform().Position();
  float time = a->passedTime;
  a->paused = true;
  t.Seconds(2);
  EXPECT_EQ(saw->GetTransform().Position(), at);
  EXPECT_EQ(a->passedTime, time);
  a->paused = false;
  // 0.25 before the pause and 1.25 after it make 1.5, which is past the end at 1.
  t.Seconds(5);
  EXPECT_NEAR(saw->GetTransform().Position().x, 10, 1e-4) << "once mode stays at the end";
}

TEST_F(ObstacleTest, ANegativeSpeedRunsBackward) {
  auto* saw = Make(2, 0, -0.25f);
  Anim(saw);
  t.Seconds(1);
  // Time reaches -0.25, which loop mode folds to 0.75, hence 7.5.
  EXPECT_NEAR(saw->GetTransform().Position().x, 7.5, 0.1);
}

TEST(CameraFollowTest, SmoothFollowSettlesBehindAndAboveItsTarget) {
  fltest::TestRuntime t;
  auto* target = t.Build({{"name", "Bike"}, {"position", {3, 1, 0}}, {"rotation", {0, 90, 0}}});
  auto* cam =
      t.Build({{"name", "Camera"}, {"components", {{{"type", "SmoothFollow"}, {"target", nullptr}}}}});
  cam->GetComponent<SmoothFollow>()->target = &target->GetTransform();
  t.Seconds(10);
  fl::Vector3 p = cam->GetTransform().Position();
  // Heading 90: "behind" is along -x.
  EXPECT_NEAR(p.x, 3 - 10, 1e-2);
  EXPECT_NEAR(p.y, 1 + 5, 1e-2);
  EXPECT_NEAR(p.z, 0, 1e-2);
  fl::Vector3 look = cam->GetTransform().Forward();
  fl::Vector3 toTarget = (target->GetTransform().Position() - p).Normalized();
  EXPECT_GT(fl::Vector3::Dot(look, toTarget), 0.9999f);
  // A destroyed target leaves the camera where it is.
  t->Destroy(target);
  // The destruction takes effect in this frame, so the resting place is read after it.
  t.Frames(1);
  fl::Vector3 before = cam->GetTransform().Position();
  t.Seconds(1);
  EXPECT_EQ(cam->GetTransform().Position(), before);
}

TEST(CameraFollowTest, TwoDFollowerTracksXYAtOnceAndKeepsDepthAndRotation) {
  fltest::TestRuntime t;
  auto* target = t.Build({{"name", "Hand"}, {"position", {4, 2, 1}}});
  auto* cam = t.Build({{"name", "Camera"},
                       {"position", {0, 0, -12}},
                       {"rotation", {10, 0, 0}},
                       {"components", {{{"type", "CameraFollow2D"}}}}});
  fl::Quaternion rot = cam->GetTransform().Rotation();
  cam->GetComponent<CameraFollow2D>()->target = &target->GetTransform();
  t.Frames(1);
  // x and y come from the target, while z stays at -12 instead of taking the target's 1.
  EXPECT_EQ(cam->GetTransform().Position(), (fl::Vector3{4, 2, -12}));
  target->GetTransform().SetPosition({9, -1, 1});
  t.Frames(1);
  EXPECT_EQ(cam->GetTransform().Position(), (fl::Vector3{9, -1, -12}));
  EXPECT_EQ(cam->GetTransform().Rotation(), rot);
}

}  // namespace
