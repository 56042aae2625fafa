// The shot framed over the side-view follower, in a tiny course: a flat ground strip from
// x = -200 to 200 (its top at y = 0) seen by the levels' camera, and a rider the camera follows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "course/BodyTrigger.h"
#include "course/CameraFollow2D.h"
#include "course/CameraFraming.h"
#include "course/CourseRider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "support/TestRuntime.h"

namespace {

constexpr float kGravity = 9.81f;

class CameraFramingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRun(); }
  void TearDown() override { ResetRun(); }
  static void ResetRun() {
    CourseRider::ResetRunState();
    BodyTrigger::finish = false;
  }

  // A fresh course (and runtime) every time.
  void MakeCourse(bool framing = true, int width = 1280, int height = 720) {
    ResetRun();
    runtime = std::make_unique<fltest::TestRuntime>();
    fltest::TestRuntime& t = *runtime;
    if (width != 1280 || height != 720)
      fl::AddDisplayModule(t.rt(), {.headless = true, .width = width, .height = height});
    t.Build(
        {{"name", "Ground"},
         {"tag", "Ground"},
         {"layer", "Ground"},
         {"components",
          {{{"type", "GroundStrip"}, {"points", {{-200, 0}, {200, 0}}}, {"depth", 5}, {"thickness", 30}}}}});
    fl::Json components = {{{"type", "Camera"}, {"fieldOfView", 50}, {"nearClip", 0.3}, {"farClip", 400}},
                           {{"type", "CameraFollow2D"}}};
    if (framing) components.push_back({{"type", "CameraFraming"}});
    camera = t.Build({{"name", "Main Camera"},
                      {"tag", "MainCamera"},
                      {"position", {0, 1.5, -11}},
                      {"rotation", {-5, 6, 0}},
                      {"components", components}});
    rider = t.Build({{"name", "Rider"}, {"position", {0, 0.7, 0}}});
    Follow(rider);
  }
  void Follow(fl::SceneObject* o) { camera->GetComponent<CameraFollow2D>()->target = &o->GetTransform(); }
  // A rider the physics moves: a small ball on the bike's layer, so the course's rays miss it.
  fl::SceneObject* ThrownRider(fl::Vector3 from, fl::Vector3 velocity) {
    fl::SceneObject* o = runtime->Build(
        {{"name", "Thrown"},
         {"layer", "Motorcycle"},
         {"position", {from.x, from.y, from.z}},
         {"components",
          {{{"type", "RigidBody"}, {"mass", 1}}, {{"type", "SphereCollider"}, {"radius", 0.3}}}}});
    o->GetComponent<fl::RigidBody>()->SetVelocity(velocity);
    Follow(o);
    return o;
  }

  // Moves the rider by hand at a steady velocity, calling `each` after every frame.
  void Ride(fl::Vector3 velocity, double seconds, const std::function<void()>& each = nullptr) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      rider->GetTransform().SetPosition(rider->GetTransform().Position() + velocity * (1.0f / 60));
      runtime->Frames(1);
      if (each) each();
    }
  }
  void PlaceRider(fl::Vector3 p) { rider->GetTransform().SetPosition(p); }

  fl::Camera* Cam() { return camera->GetComponent<fl::Camera>(); }
  fl::Vector3 Drawn(const fl::Vector3& world) { return Cam()->WorldToScreenPoint(world); }
  bool OnScreen(const fl::Vector3& world) {
    fl::Vector3 s = Drawn(world);
    return s.z > 0 && s.x >= 0 && s.x <= Cam()->PixelWidth() && s.y >= 0 && s.y <= Cam()->PixelHeight();
  }
  // Metres of the course's plane (z = 0) across the screen, at the height of the screen's middle.
  float WidthShown() {
    auto onPlane = [&](float sx) {
      fl::Ray r = Cam()->ScreenPointToRay(fl::Vector2{sx, Cam()->PixelHeight() * 0.5f});
      return r.origin.x + r.direction.x * (-r.origin.z / r.direction.z);
    };
    return onPlane(static_cast<float>(Cam()->PixelWidth())) - onPlane(0);
  }

  std::unique_ptr<fltest::TestRuntime> runtime;
  fl::SceneObject* camera = nullptr;
  fl::SceneObject* rider = nullptr;
};

TEST_F(CameraFramingTest, TheViewWidensWithSpeedAndWithHeightAboveTheGround) {
  struct Case {
    float speed, height;
  };
  // Each series must widen the view from row to row.
  const std::vector<std::vector<Case>> series = {
      {{0, 0.7f}, {10, 0.7f}, {20, 0.7f}},
      {{0, 0.7f}, {0, 10}, {0, 18}},
      {{10, 0.7f}, {10, 10}, {10, 18}},
  };
  for (const auto& rows : series) {
    float last = 0;
    for (const Case& c : rows) {
      MakeCourse();
      PlaceRider({0, c.height, 0});
      Ride({c.speed, 0, 0}, 3);
      const float scale = Cam()->viewScale;
      EXPECT_GT(scale, last + 0.02f) << "speed " << c.speed << " height " << c.height;
      if (c.speed == 0 && c.height < 1) {
        EXPECT_NEAR(scale, 1, 1e-3f) << "at rest on the ground: no widening";
      }
      // The ground under the rider is on the screen.
      const fl::Vector3 p = rider->GetTransform().Position();
      EXPECT_TRUE(OnScreen({p.x, 0, 0})) << "speed " << c.speed << " height " << c.height;
      last = scale;
    }
  }
}

TEST_F(CameraFramingTest, TheViewLeadsTheRiderInTheDirectionHeTravels) {
  struct Case {
    float vx;
    int sign;
  };
  float restX = 0, lead4 = 0, lead12 = 0;
  for (Case c : {Case{0, 0}, Case{12, 1}, Case{-12, -1}, Case{4, 1}, Case{-4, -1}}) {
    MakeCourse();
    Ride({c.vx, 0, 0}, 3);
    const float x = Cam()->viewOffset.x;
    const float drawnX = Drawn(rider->GetTransform().Position()).x;
    if (c.sign == 0) {
      EXPECT_NEAR(x, 0, 1e-3f);
      restX = drawnX;
      continue;
    }
    EXPECT_GT(x * c.sign, 0.5f) << c.vx;
    // Seen from the view, the rider moves back against his direction, and stays well inside.
    EXPECT_GT((restX - drawnX) * c.sign, 20) << c.vx;
    EXPECT_TRUE(OnScreen(rider->GetTransform().Position())) << c.vx;
    if (c.vx == 4) lead4 = x;
    if (c.vx == 12) lead12 = x;
  }
  EXPECT_GT(lead12, lead4 + 0.5f) << "a faster rider is led farther";
}

TEST_F(CameraFramingTest, EveryFrameOfAFlightShowsWhereItComesDown) {
  // A long throw off a ledge: 22 m/s forward from 6 m up, coming down about 30 m ahead. The plain
  // follower loses the landing spot; the framing never does.
  for (bool framing : {false, true}) {
    MakeCourse(framing);
    fl::SceneObject* thrown = ThrownRider({0, 6, 0}, {22, 3, 0});
    runtime->Frames(1);
    int frames = 0, off = 0;
    while (thrown->GetTransform().Position().y > 0.8f && frames < 600) {
      const fl::Vector3 p = thrown->GetTransform().Position();
      const fl::Vector3 v = thrown->GetComponent<fl::RigidBody>()->Velocity();
      // Where the ball's centre meets y = 0.
      const float tLand = (v.y + std::sqrt(v.y * v.y + 2 * kGravity * p.y)) / kGravity;
      const fl::Vector3 landing{p.x + v.x * tLand, 0, 0};
      ++frames;
      if (!OnScreen(landing)) ++off;
      EXPECT_TRUE(OnScreen(p)) << "the rider himself at frame " << frames;
      runtime->Frames(1);
    }
    ASSERT_GT(frames, 60) << "a flight of more than a second";
    if (framing) {
      EXPECT_EQ(off, 0) << "of " << frames << " frames";
    } else {
      EXPECT_GT(off, frames / 4) << "the plain follower shows the landing only near the end";
    }
  }
}

TEST_F(CameraFramingTest, AfterTheRunTheGroundStaysInTheLowerPartOfThePicture) {
  struct Case {
    const char* what;
    bool finish;
    fl::Vector3 from, velocity;  // the followed point after the run ended
  };
  const Case cases[] = {
      {"sinking through the ground after a crash", false, {0, 0.7f, 0}, {0, -6, 0}},
      {"sinking through the ground after the finish", true, {0, 0.7f, 0}, {0, -6, 0}},
      {"rolling off the end of the course after the finish", true, {190, 0.7f, 0}, {8, -4, 0}},
      {"thrown up high after a crash", false, {0, 0.7f, 0}, {2, 7, 0}},
  };
  for (const Case& c : cases) {
    for (bool framing : {false, true}) {
      MakeCourse(framing);
      PlaceRider(c.from);
      Ride({0, 0, 0}, 0.5);
      (c.finish ? BodyTrigger::finish : CourseRider::crashed) = true;
      int wrong = 0;
      Ride(c.velocity, 3, [&] {
        // The ground line straight below the middle of the course's view.
        const fl::Vector3 p = rider->GetTransform().Position();
        const float y = Drawn({std::min(p.x, 199.0f), 0, 0}).y;
        if (y < 0 || y > Cam()->PixelHeight() * 0.5f) ++wrong;
      });
      ResetRun();
      if (framing) {
        EXPECT_EQ(wrong, 0) << c.what;
      } else if (c.velocity.y < 0) {
        EXPECT_GT(wrong, 60) << c.what << ": the plain follower goes under the ground";
      }
    }
  }
}

TEST_F(CameraFramingTest, TheCameraPoseStaysTheFollowersOwn) {
  MakeCourse();
  const fl::Quaternion rotation = camera->GetTransform().Rotation();
  bool framed = false;
  Ride({15, 2, 0}, 2, [&] {
    const fl::Vector3 p = rider->GetTransform().Position();
    EXPECT_EQ(camera->GetTransform().Position(), (fl::Vector3{p.x, p.y, -11}));
    EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
    framed = framed || (Cam()->viewOffset.x > 0.5f && Cam()->viewScale > 1.05f);
  });
  EXPECT_TRUE(framed) << "the drawing was led and widened all the same";
}

TEST_F(CameraFramingTest, ZoomAndLeadEaseWithoutJumps) {
  MakeCourse();
  Ride({0, 0, 0}, 1);
  float lastScale = Cam()->viewScale, lastX = Cam()->viewOffset.x;
  float largestStep = 0, largestShift = 0;
  auto watch = [&] {
    largestStep = std::max(largestStep, std::fabs(Cam()->viewScale / lastScale - 1));
    largestShift = std::max(largestShift, std::fabs(Cam()->viewOffset.x - lastX));
    lastScale = Cam()->viewScale;
    lastX = Cam()->viewOffset.x;
  };
  // From standing to 25 m/s at once: what the view should be jumps, the view itself eases.
  Ride({25, 0, 0}, 3, watch);
  const float settledScale = Cam()->viewScale;
  EXPECT_GT(settledScale, 1.3f);
  EXPECT_GT(Cam()->viewOffset.x, 0.5f);
  // Then braking hard and riding back the other way at the same speed.
  for (int i = 0; i < 120; ++i) Ride({25 - 50 * static_cast<float>(i) / 119, 0, 0}, 1.0 / 60, watch);
  Ride({-25, 0, 0}, 2, watch);
  EXPECT_LT(Cam()->viewOffset.x, -0.5f);
  EXPECT_NEAR(Cam()->viewScale, settledScale, settledScale * 0.05f) << "the same speed, the same zoom";
  EXPECT_LT(largestStep, 0.02f) << "at most 2 % wider from one frame to the next";
  EXPECT_LT(largestShift, 0.25f) << "metres from one frame to the next";
}

TEST_F(CameraFramingTest, AnUprightScreenShowsAsFarToTheSidesAsA16To9One) {
  MakeCourse();
  Ride({0, 0, 0}, 1);
  const float landscape = WidthShown();
  struct Case {
    int w, h;
    bool widened;
  };
  for (Case c : {Case{720, 1280, true}, Case{1080, 1920, true}, Case{1024, 768, true},
                 Case{1920, 1080, false}, Case{2560, 1080, false}}) {
    MakeCourse(true, c.w, c.h);
    Ride({0, 0, 0}, 1);
    ASSERT_EQ(Cam()->PixelWidth(), c.w);
    if (c.widened) {
      EXPECT_NEAR(WidthShown(), landscape, landscape * 0.01f) << c.w << "x" << c.h;
      EXPECT_GT(Cam()->viewScale, 1.05f) << c.w << "x" << c.h;
    } else {
      EXPECT_GE(WidthShown(), landscape * 0.999f) << c.w << "x" << c.h;
      EXPECT_NEAR(Cam()->viewScale, 1, 1e-4f) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(OnScreen(rider->GetTransform().Position())) << c.w << "x" << c.h;
  }
}

}  // namespace
