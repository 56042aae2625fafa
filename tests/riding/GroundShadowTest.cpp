// The bike's shadow: on the ground straight under the chassis, lying flat on a slope, smaller
// and fainter the higher the bike is, gone over a pit or far above the ground, and never
// caught by the bike's own parts.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "riding/GroundShadow.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

// A strip of flat ground from x = -20 to 0 (its top at y = 0), a pit from 0 to 6, then a
// slope rising at 20 degrees from x = 6.
class ShadowScene : public ::testing::Test {
 protected:
  ShadowScene() {
    t.Build({{"name", "Flat"},
             {"layer", "Ground"},
             {"position", {-10, -0.5, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 5}}}}}});
    t.Build({{"name", "Slope"},
             {"layer", "Ground"},
             {"position", {12, -0.5, 0}},
             {"rotation", {0, 0, 20}},
             {"components", {{{"type", "BoxCollider"}, {"size", {12, 1, 5}}}}}});
    // The bike: a chassis, a part of it right under the chassis (as the wheels are) and the
    // shadow.
    t.Build({{"name", "Bike"},
             {"children",
              {{{"name", "Wheel"},
                {"layer", "Motorcycle"},
                {"components", {{{"type", "SphereCollider"}, {"radius", 0.3}}}}},
               {{"name", "Chassis"}},
               {{"name", "Shadow"},
                {"components",
                 {{{"type", "MeshRenderer"}, {"shape", "box"}, {"color", "#000000"}},
                  {{"type", "GroundShadow"}, {"body", "Chassis"}, {"reach", 6}, {"opacity", 0.5}}}}}}}});
    wheel = t->Find("Bike/Wheel");
    chassis = &t->Find("Bike/Chassis")->GetTransform();
    fl::SceneObject* o = t->Find("Bike/Shadow");
    shadow = o->GetComponent<GroundShadow>();
    mesh = o->GetComponent<fl::MeshRenderer>();
  }
  // Puts the chassis (and the wheel just under it) at (x, y) and lets a frame run.
  void ChassisAt(float x, float y) {
    chassis->SetPosition({x, y, 0});
    wheel->GetTransform().SetPosition({x, y - 0.4f, 0});
    t.Frames(3);
  }
  fl::Transform& ShadowTransform() { return shadow->GetTransform(); }

  TestRuntime t;
  fl::SceneObject* wheel = nullptr;
  fl::Transform* chassis = nullptr;
  GroundShadow* shadow = nullptr;
  fl::MeshRenderer* mesh = nullptr;
};

TEST_F(ShadowScene, LiesOnTheGroundUnderTheChassisAndFadesWithHeight) {
  ASSERT_TRUE(shadow && mesh);
  struct Case {
    float x, y;
    bool seen;
    const char* where;
  };
  const Case cases[] = {
      {-5, 0.7f, true, "riding on flat ground"},
      {-12, 3.0f, true, "jumping"},
      {-8, 5.5f, true, "high up"},
      {-5, 8.0f, false, "far above the ground"},
      {3, 0.7f, false, "over the pit"},
  };
  float lastAlpha = 1, lastSize = 1e9f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ChassisAt(c.x, c.y);
    EXPECT_EQ(mesh->IsVisible(), c.seen);
    EXPECT_EQ(shadow->Grounded(), c.seen);
    if (!c.seen) continue;
    const fl::Vector3 p = ShadowTransform().Position();
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, 0.03f, 1e-3f) << "just above the ground's surface";
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_NEAR(shadow->Height(), c.y, 1e-3f);
    EXPECT_NEAR(ShadowTransform().Up().y, 1, 1e-4f) << "flat on flat ground";
    // Higher up: fainter and smaller.
    const float alpha = mesh->GetColor().a, size = ShadowTransform().LossyScale().x;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, lastAlpha);
    EXPECT_LT(size, lastSize);
    lastAlpha = alpha;
    lastSize = size;
  }
  // Back over the ground it shows again.
  ChassisAt(-5, 0.7f);
  EXPECT_TRUE(mesh->IsVisible());
  EXPECT_NEAR(mesh->GetColor().a, 0.5f * std::pow(1 - 0.7f / 6, 2.0f), 1e-3f);
}

TEST_F(ShadowScene, TiltsWithTheSlopeBelow) {
  ChassisAt(10, 3);
  ASSERT_TRUE(mesh->IsVisible());
  const fl::Vector3 up = ShadowTransform().Up();
  const float a = 20 * fl::kDegToRad;
  EXPECT_NEAR(up.x, -std::sin(a), 1e-3f);
  EXPECT_NEAR(up.y, std::cos(a), 1e-3f);
  // On the slope's surface, under the chassis.
  const fl::Vector3 p = ShadowTransform().Position();
  EXPECT_NEAR(p.x, 10 - 0.03f * std::sin(a), 1e-3f);
  // The slope's top face passes through its centre moved half its thickness along the normal.
  const float faceX = 12 - 0.5f * std::sin(a), faceY = -0.5f + 0.5f * std::cos(a);
  const float surface = faceY + std::tan(a) * (10 - faceX);
  EXPECT_NEAR(p.y, surface + 0.03f * std::cos(a), 1e-2f);
  // Its length runs along the slope.
  EXPECT_NEAR(ShadowTransform().Right().y, std::sin(a), 1e-3f);
}

}  // namespace
}  // namespace fltest
