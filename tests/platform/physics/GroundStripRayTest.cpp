#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/GroundStrip.h"

// Rays against a ground strip are worked out by the strip itself, in its own plane: exactly where
// the ray meets the slabs grown by their margin, and the hit Bullet's convex cast of the same ray
// against the slabs gives to within its tolerance (it stops short of the surface by up to about
// half the margin, more along a slanting ray).

namespace fltest {
namespace {

using fl::Vector3;

struct RayCase {
  std::string name;
  Vector3 origin;
  Vector3 dir;
  float maxDistance;
  bool hits;
  float distance;  // where the geometry says (NaN: only compared with Bullet)
};

// A hill with a flat, a peak, a vertical step down, an overhang and a thin ledge, placed moved,
// turned about z and scaled, beside a box that is not a ground strip.
class GroundStripRayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strip = t.Build(
        {{"name", "Hill"},
         {"layer", "Ground"},
         {"position", {3, -1, 0}},
         {"components",
          {{{"type", "GroundStrip"},
            {"points",
             {{-10, 0}, {-2, 0}, {0, 2}, {2, 0}, {4, 0}, {4, -1}, {7, -1}, {6, 0.5}, {9, 0.5}, {12, 3}}},
            {"depth", 4},
            {"thickness", 1}}}}});
    t.Build({{"name", "Crate"},
             {"position", {-2, 3, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}});
  }
  void Check(const std::vector<RayCase>& cases) {
    fl::PhysicsWorld& w = World(t);
    for (const RayCase& c : cases) {
      SCOPED_TRACE(c.name);
      fl::RaycastHit ours;
      const bool hit = w.Raycast(c.origin, c.dir, c.maxDistance, ours);
      // Bullet's own answer: its convex cast of the ray against every slab.
      w.SetExactGroundRays(false);
      fl::RaycastHit bullet;
      const bool bulletHits = w.Raycast(c.origin, c.dir, c.maxDistance, bullet);
      w.SetExactGroundRays(true);
      ASSERT_EQ(hit, c.hits);
      ASSERT_EQ(bulletHits, c.hits);
      if (!hit) continue;
      EXPECT_EQ(ours.collider.Get(), bullet.collider.Get());
      EXPECT_NEAR(ours.distance, bullet.distance, 1e-2f);
      const Vector3 bulletNormal = bullet.normal;
      if (!std::isnan(c.distance)) {
        EXPECT_NEAR(ours.distance, c.distance, 1e-5f);
      }
      EXPECT_NEAR((ours.point - (c.origin + c.dir.Normalized() * ours.distance)).Magnitude(), 0, 1e-5f);
      EXPECT_NEAR((ours.normal - bulletNormal).Magnitude(), 0, 5e-3f)
          << ours.normal.x << " " << ours.normal.y << " vs " << bulletNormal.x << " " << bulletNormal.y;
    }
  }
  EngineTestRuntime t;
  fl::SceneObject* strip = nullptr;
};

constexpr float kNaN = NAN;
constexpr float kM = fl::GroundStrip::kMargin;

TEST_F(GroundStripRayTest, RaysInThePlaneMeetWhatBulletMeets) {
  // The strip sits at (3, -1): its flat at y = -1, its peak at (3, 1), its step at x = 7.
  const Vector3 down{0, -1, 0};
  Check({
      {"down onto the flat", {-3, 4, 0}, down, 10, true, 5 - kM},
      {"down onto the flat, off centre in depth", {-3, 4, 1.5f}, down, 10, true, 5 - kM},
      {"down, out of reach", {-3, 4, 0}, down, 4.5f, false, kNaN},
      {"down onto the peak", {3, 3, 0}, down, 10, true, 2 - kM},
      {"down onto the slope", {2, 3, 0}, down, 10, true, kNaN},
      {"down past the box", {-2, 6, 0}, down, 10, true, kNaN},
      {"down onto the low flat beside the step", {8.5f, 2, 0}, down, 10, true, kNaN},
      {"down onto the overhang", {9.5f, 2, 0}, down, 10, true, kNaN},
      {"along the flat into the slope", {-12, -0.5f, 0}, {1, 0, 0}, 20, true, kNaN},
      {"level, into the step's face", {13, -2.5f, 0}, {-1, 0, 0}, 20, true, 3 - kM},
      {"from within the margin of a slab, into the next", {10, -1.5f, 0}, {-1, 0, 0}, 20, true, kNaN},
      {"slanting onto the rise", {0, 4, 0}, {1, -1, 0}, 20, true, kNaN},
      {"up from below the ground", {-3, -3, 0}, {0, 1, 0}, 10, true, 1 - kM},
      {"from inside the ground: not reported", {-3, -1.5f, 0}, down, 10, false, kNaN},
      {"beside the strip's depth", {-3, 4, 2.5f}, down, 10, false, kNaN},
      {"up, into the sky", {-3, 4, 0}, {0, 1, 0}, 10, false, kNaN},
  });
}

TEST_F(GroundStripRayTest, TurnedAndScaledStripAndSlantedRays) {
  strip->GetTransform().SetRotation(fl::Quaternion::Euler(0, 0, 10));
  strip->GetTransform().SetLocalScale({1.5f, 0.8f, 1});
  t.Frames(1, 0.02);
  Check({
      {"down onto the turned flat", {-3, 4, 0}, {0, -1, 0}, 10, true, kNaN},
      {"down onto the turned peak", {3.5f, 4, 0}, {0, -1, 0}, 10, true, kNaN},
      {"level into the turned slope", {-14, 0, 0}, {1, 0, 0}, 30, true, kNaN},
      // Out of the strip's plane: Bullet's convex cast, as before.
      {"slanted through the depth", {-3, 4, -3}, {0, -1, 0.5f}, 10, true, kNaN},
  });
}

}  // namespace
}  // namespace fltest
