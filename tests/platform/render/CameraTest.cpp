// The main camera: which camera it is, where known world points land on the screen, and rays
// from the screen back into the world.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/CameraProjection.h"
#include "support/EngineTestRuntime.h"

namespace {

fl::Json CameraNode(const std::string& name, fl::Vector3 pos, fl::Vector3 euler = {},
                    const std::string& tag = "Untagged") {
  return {{"name", name},
          {"tag", tag},
          {"position", {pos.x, pos.y, pos.z}},
          {"rotation", {euler.x, euler.y, euler.z}},
          {"components", fl::Json::array({{{"type", "Camera"}, {"fieldOfView", 60}}})}};
}

TEST(CameraTest, ProjectsKnownPointsOntoTheScreen) {
  fltest::EngineTestRuntime t;  // no display: the default 1280 x 720 screen
  t.Build(CameraNode("Cam", {0, 0, -10}));
  fl::Camera* cam = fl::Camera::Main(t.rt());
  ASSERT_NE(cam, nullptr);
  const float edgeY = 10 * std::tan(30 * fl::kDegToRad);  // half the view's height at depth 10
  const float edgeX = edgeY * 1280.0f / 720.0f;
  struct Case {
    fl::Vector3 world;
    fl::Vector3 screen;
  } cases[] = {
      {{0, 0, 0}, {640, 360, 10}},         // straight ahead: the centre
      {{0, edgeY, 0}, {640, 720, 10}},     // top edge (y grows upward)
      {{0, -edgeY, 0}, {640, 0, 10}},      // bottom edge
      {{edgeX, 0, 0}, {1280, 360, 10}},    // right edge
      {{-edgeX, edgeY, 0}, {0, 720, 10}},  // top-left corner
      {{0, edgeY, 10}, {640, 540, 20}},    // twice as far: half way up
      {{3, -2, -5},
       {640 + 3 * 360 / (5 * std::tan(30 * fl::kDegToRad)),
        360 - 2 * 360 / (5 * std::tan(30 * fl::kDegToRad)), 5}},
  };
  for (const Case& c : cases) {
    fl::Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST(CameraTest, FollowsTheCameraTurnAndTheScreenSize) {
  // Turned 90 degrees about y the camera looks along +x; its right is then -z.
  auto p = fl::CameraProjection::Make({0, 1, 0}, fl::Quaternion::Euler(0, 90, 0), 90, 0.3f, 100, 800, 400);
  fl::Vector3 ahead = p.WorldToScreen({5, 1, 0});
  EXPECT_NEAR(ahead.x, 400, 0.01f);
  EXPECT_NEAR(ahead.y, 200, 0.01f);
  EXPECT_NEAR(ahead.z, 5, 1e-4f);
  // With a 90 degree view the top edge at depth 5 is 5 units up; aspect 2 puts x = 10 at the side.
  EXPECT_NEAR(p.WorldToScreen({5, 6, 0}).y, 400, 0.01f);
  EXPECT_NEAR(p.WorldToScreen({5, 1, -10}).x, 800, 0.01f);
  EXPECT_LT(p.WorldToScreen({-5, 1, 0}).z, 0);  // behind: negative depth
}

TEST(CameraTest, RaysGoBackThroughTheScreenPoint) {
  fltest::EngineTestRuntime t;
  t.Build(CameraNode("Cam", {2, 3, -10}, {10, -20, 0}));
  fl::Camera* cam = fl::Camera::Main(t.rt());
  ASSERT_NE(cam, nullptr);
  fl::Ray centre = cam->ScreenPointToRay(fl::Vector2{640, 360});
  fl::Vector3 fwd = cam->GetTransform().Forward();
  EXPECT_NEAR(fl::Vector3::Dot(centre.direction, fwd), 1, 1e-5f);
  EXPECT_NEAR(fl::Vector3::Distance(centre.origin, cam->GetTransform().Position()), cam->nearClip, 1e-4f);
  for (fl::Vector2 s :
       {fl::Vector2{0, 0}, fl::Vector2{1280, 720}, fl::Vector2{100, 650}, fl::Vector2{1000, 20}}) {
    fl::Ray r = cam->ScreenPointToRay(s);
    EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-5f);
    for (float d : {1.0f, 25.0f}) {
      fl::Vector3 back = cam->WorldToScreenPoint(r.GetPoint(d));
      EXPECT_NEAR(back.x, s.x, 0.02f);
      EXPECT_NEAR(back.y, s.y, 0.02f);
    }
  }
}

TEST(CameraTest, TheViewOffsetAndWideningMoveTheDrawingButNotThePose) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* o = t.Build(CameraNode("Cam", {0, 0, -10}, {0, 90, 0}));  // looks along +x
  fl::Camera* cam = o->GetComponent<fl::Camera>();
  const float half = 10 * std::tan(30 * fl::kDegToRad);  // half the view's height at depth 10
  struct Case {
    fl::Vector2 offset;
    float scale;
    fl::Vector3 world;
    fl::Vector2 screen;
  } cases[] = {
      {{0, 0}, 1, {10, 0, -10}, {640, 360}},
      // Turned 90 degrees the camera's right is -z: a shift right brings a point at -z to the middle.
      {{3, 0}, 1, {10, 0, -13}, {640, 360}},
      {{0, 2}, 1, {10, 2, -10}, {640, 360}},
      {{0, 2}, 1, {10, 2 + half, -10}, {640, 720}},
      // Twice as wide: the old top edge is half way up, a point twice as high is at the top.
      {{0, 0}, 2, {10, half, -10}, {640, 540}},
      {{0, 0}, 2, {10, 2 * half, -10}, {640, 720}},
      {{-3, 1}, 2, {10, 1 + 2 * half, -7}, {640, 720}},
      // Nothing above zero counts as no widening.
      {{0, 0}, 0, {10, half, -10}, {640, 720}},
      {{0, 0}, -1, {10, half, -10}, {640, 720}},
  };
  for (const Case& c : cases) {
    cam->viewOffset = c.offset;
    cam->viewScale = c.scale;
    fl::Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.offset.x << "," << c.offset.y << " x" << c.scale;
    EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.offset.x << "," << c.offset.y << " x" << c.scale;
    EXPECT_NEAR(s.z, 10, 1e-3f);
    // The ray through the middle of the screen starts from the shifted eye.
    fl::Ray r = cam->ScreenPointToRay(fl::Vector2{640, 360});
    fl::Vector3 eye = r.origin - r.direction * cam->nearClip;
    EXPECT_NEAR(eye.x, 0, 1e-4f);
    EXPECT_NEAR(eye.y, c.offset.y, 1e-4f);
    EXPECT_NEAR(eye.z, -10 - c.offset.x, 1e-4f);
    // The pose stays the camera's own.
    EXPECT_EQ(o->GetTransform().Position(), (fl::Vector3{0, 0, -10}));
  }
  // No widening leaves the field of view exactly as set.
  cam->viewScale = 1;
  EXPECT_EQ(cam->ViewFieldOfView(), cam->fieldOfView);
  cam->viewScale = 2;
  EXPECT_NEAR(std::tan(cam->ViewFieldOfView() * 0.5f * fl::kDegToRad), 2 * std::tan(30 * fl::kDegToRad),
              1e-5f);
}

TEST(CameraTest, TheMainCameraIsTheActiveTaggedOneElseTheFirstActive) {
  fltest::EngineTestRuntime t;
  EXPECT_EQ(fl::Camera::Main(t.rt()), nullptr);
  fl::SceneObject* plain = t.Build(CameraNode("Plain", {0, 0, 0}));
  fl::SceneObject* tagged = t.Build(CameraNode("Tagged", {0, 0, 0}, {}, "MainCamera"));
  EXPECT_EQ(&fl::Camera::Main(t.rt())->Object(), tagged);
  tagged->SetActive(false);
  EXPECT_EQ(&fl::Camera::Main(t.rt())->Object(), plain);
  plain->GetComponent<fl::Camera>()->SetEnabled(false);
  EXPECT_EQ(fl::Camera::Main(t.rt()), nullptr);
}

}  // namespace
