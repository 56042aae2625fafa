// The bike's effects in a real ride: the Motorcycle template throws dust, a landing puff and
// sparks on a tiny course (flat, a drop, a wall), and the ride goes exactly as it does with the
// effects switched off: they look at the ride, never touch it.

#include <gtest/gtest.h>

#include <vector>

#include "course/CourseRider.h"
#include "platform/input/Input.h"
#include "riding/CrashSparks.h"
#include "riding/LandingDust.h"
#include "riding/Motorcycle_Controller.h"
#include "riding/WheelDust.h"
#include "support/RideEffectFixtures.h"

namespace fltest {
namespace {

struct Ride {
  std::vector<fl::Vector3> poses;  // every body's position, every frame
  long long dust = 0, puff = 0, stones = 0, sparks = 0;
  bool crashed = false;
};

// Full throttle from a standstill along a flat, off a 2.5 m ledge and into a wall.
Ride RideIt(bool effects) {
  CourseRider::ResetRunState();
  Ride out;
  {
    TestRuntime t;
    LayGround(t, {{-40, 2.5f}, {14, 2.5f}, {14.01f, 0}, {80, 0}});
    t.Build({{"name", "Wall"},
             {"position", {32, 2, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {1, 4, 3}}}}}});
    t.Build({{"template", "Motorcycle"}, {"name", "Motorcycle"}, {"position", {0, 2.5f, 0}}});
    auto* dust = t->FindObjectOfType<WheelDust>();
    auto* landing = t->FindObjectOfType<LandingDust>();
    auto* sparks = t->FindObjectOfType<CrashSparks>();
    EXPECT_TRUE(dust && landing && sparks) << "the bike carries its effects";
    if (!dust || !landing || !sparks) return out;
    for (fl::Behaviour* b : std::vector<fl::Behaviour*>{dust, landing, sparks}) b->SetEnabled(effects);
    t->GetInput().QueueKey(fl::KeyCode::UpArrow, true);
    for (int i = 0; i < 300; ++i) {
      t->Frame(1.0 / 60.0);
      for (fl::RigidBody* b : t->FindObjectsOfType<fl::RigidBody>())
        out.poses.push_back(b->GetTransform().Position());
    }
    out.dust = dust->particles->EmittedCount();
    out.puff = landing->puff->EmittedCount();
    out.stones = landing->stones->EmittedCount();
    out.sparks = sparks->particles->EmittedCount();
    out.crashed = CourseRider::crash;
  }
  CourseRider::ResetRunState();
  return out;
}

TEST(RideEffectsOnTheBike, ShowInARideAndLeaveItAsItIs) {
  const Ride with = RideIt(true);
  const Ride without = RideIt(false);
  EXPECT_TRUE(with.crashed) << "into the wall";
  EXPECT_GT(with.dust, 20) << "wheelspin from a standstill";
  EXPECT_GT(with.puff, 0) << "the landing below the ledge";
  EXPECT_GE(with.stones, 3);
  EXPECT_GT(with.sparks, 0) << "off the wall";
  EXPECT_EQ(without.dust + without.puff + without.stones + without.sparks, 0);
  ASSERT_EQ(with.poses.size(), without.poses.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < with.poses.size(); ++i) differing += !(with.poses[i] == without.poses[i]);
  EXPECT_EQ(differing, 0u) << "the same ride to the bit";
}

}  // namespace
}  // namespace fltest
