// How the real bike rides, on tiny courses built here: coasting over bumps, full throttle over a
// table-top, a drop to the flat, braking, engine braking and a back flip. Each ride is a few
// seconds of game time with the Motorcycle template the levels use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

using Points = std::vector<std::pair<float, float>>;

// Ground profiles, in the level scripts' own shapes.
struct Profile {
  Points p{{-40, 0}};
  float X() const { return p.back().first; }
  float Y() const { return p.back().second; }
  Profile& To(float x, float y) {
    p.emplace_back(x, y);
    return *this;
  }
  Profile& Flat(float length) { return To(X() + length, Y()); }
  Profile& FlatTo(float x) { return To(x, Y()); }
  // A curve gaining `rise` over `length`: "in" starts flat and ends steep, "out" the other way.
  Profile& Arc(float length, float rise, int steps, bool easeIn) {
    const float x0 = X(), y0 = Y();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      const float f = easeIn ? 1 - std::cos(t * 1.5707963f) : std::sin(t * 1.5707963f);
      To(x0 + length * t, y0 + rise * f);
    }
    return *this;
  }
  Profile& Bump(float length, float height, int steps = 10) {
    const float x0 = X(), y0 = Y();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      To(x0 + length * t, y0 + height * std::sin(t * 3.14159265f));
    }
    return *this;
  }
  // Up a kicker, across a flat top, down an eased landing.
  Profile& Table(float length, float rise, float top, float landing = 12) {
    Arc(length, rise, 10, true);
    To(X() + 0.3f, Y());
    Flat(top);
    return Arc(landing, -rise, 12, false);
  }
};

struct Sample {
  bool crashed = false;
  float maxBack = 0;      // largest nose-up rotation seen, degrees
  float maxForward = 0;   // largest nose-down rotation seen, degrees
  float crashX = 0;       // where the rider went down
  float turned = 0;       // rotation summed over the ride, degrees (nose up positive)
  float x = 0, vx = 0;    // chassis position and speed along the course
  bool onGround = false;  // the rear wheel's probe saw ground
};

// One ride: a fresh runtime with a course and the bike on it.
class Rider {
 public:
  Rider() { Motorcycle_Controller::ResetRunState(); }
  ~Rider() { Motorcycle_Controller::ResetRunState(); }

  void Lay(const Profile& profile) {
    fl::Json pts = fl::Json::array();
    for (auto [x, y] : profile.p) pts.push_back({x, y});
    t.Build(
        {{"name", "Ground"},
         {"tag", "Ground"},
         {"layer", "Ground"},
         {"components",
          {{{"type", "GroundStrip"}, {"points", pts}, {"depth", 5}, {"thickness", 30}, {"friction", 0.9}}}}});
  }

  // The level kit's bike at (x, y), every part moving forward at `speed` (wheels rolling).
  Motorcycle_Controller* Place(float x, float y, float speed) {
    fl::SceneObject* o =
        t.Build({{"template", "Motorcycle"}, {"name", "Motorcycle"}, {"position", {x, y, 0}}});
    bike_ = o->GetComponent<Motorcycle_Controller>();
    t.Frames(1);
    for (fl::RigidBody* b : t->FindObjectsOfType<fl::RigidBody>()) {
      b->SetVelocity({speed, 0, 0});
      const std::string& name = b->Object().Name();
      if (name == "FrontWheel" || name == "RearWheel") b->SetAngularVelocity({0, 0, -speed / 0.34f});
    }
    lastAngle_ = Angle();
    sample_ = Sample{};
    Observe();
    return bike_;
  }

  // Nose-up rotation of the chassis in (-180, 180].
  float Angle() const {
    float a = bike_->ChassisAngle();
    return a > 180 ? a - 360 : a;
  }
  void Observe() {
    if (sample_.crashed) {  // what the wreck does afterwards is not riding
      sample_.x = bike_->body->Position().x;
      sample_.vx = bike_->body->Velocity().x;
      return;
    }
    const float a = Angle();
    float d = a - lastAngle_;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    lastAngle_ = a;
    sample_.turned += d;
    sample_.maxBack = std::max(sample_.maxBack, sample_.turned);
    sample_.maxForward = std::max(sample_.maxForward, -sample_.turned);
    if (!sample_.crashed && Motorcycle_Controller::crash) sample_.crashX = bike_->body->Position().x;
    sample_.crashed = sample_.crashed || Motorcycle_Controller::crash;
    sample_.x = bike_->body->Position().x;
    sample_.vx = bike_->body->Velocity().x;
    sample_.onGround = bike_->OnGround();
  }
  void Key(fl::KeyCode k, bool down) { t->GetInput().QueueKey(k, down); }
  // Frames of 1/60 s for `seconds`, or until `stop` says so.
  template <typename Stop>
  void Ride(double seconds, Stop stop) {
    const double end = t->Time() + seconds - 1e-9;
    while (t->Time() < end && !stop()) {
      t->Frame(1.0 / 60.0);
      Observe();
    }
  }
  void Ride(double seconds) {
    Ride(seconds, [] { return false; });
  }

  TestRuntime t;
  Motorcycle_Controller* bike_ = nullptr;
  Sample sample_;
  float lastAngle_ = 0;
};

class RideFeel : public ::testing::Test, public Rider {};

TEST_F(RideFeel, CoastingOverBumpsStaysOnTheWheels) {
  struct Case {
    const char* name;
    float length, height, speed;
  };
  // Level 2's rollers start every 14 m from x = 65 to 107; small sharp bumps at the same spacing
  // kick harder than the rollers themselves.
  for (Case c : {Case{"sharp bumps 0.3 x 2", 2, 0.3f, 17}, Case{"sharp bumps 0.3 x 2", 2, 0.3f, 14},
                 Case{"rollers 1.0 x 14", 14, 1.0f, 17}, Case{"rollers 1.0 x 14", 14, 1.0f, 14},
                 Case{"rollers 1.0 x 14", 14, 1.0f, 20}}) {
    SCOPED_TRACE(::testing::Message() << c.name << " at " << c.speed << " m/s");
    Rider r;
    Profile g;
    g.FlatTo(65);
    for (float x = 65; x < 107; x += 14) g.FlatTo(x).Bump(c.length, c.height);
    g.FlatTo(200);
    r.Lay(g);
    r.Place(45, 0, c.speed);
    r.Ride(9, [&] { return r.sample_.x > 115; });
    EXPECT_FALSE(r.sample_.crashed);
    EXPECT_GT(r.sample_.x, 107) << "carried across all of them";
    EXPECT_LT(r.sample_.maxBack, 45) << "nose up by " << r.sample_.maxBack << " degrees";
    std::printf("coast %s %.0f: crashed %d at %.1f, max back %.1f, forward %.1f deg, x %.1f\n", c.name,
                c.speed, r.sample_.crashed, r.sample_.crashX, r.sample_.maxBack, r.sample_.maxForward,
                r.sample_.x);
  }
}

TEST_F(RideFeel, FullThrottleOverATableTopDoesNotLoop) {
  for (float speed : {8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f}) {
    SCOPED_TRACE(speed);
    Rider r;
    Profile g;
    g.FlatTo(30).Table(8, 1.0f, 8).Flat(120);
    r.Lay(g);
    r.Place(22, 0, speed);
    r.Key(fl::KeyCode::UpArrow, true);
    r.Ride(5, [&] { return r.sample_.x > 75; });
    EXPECT_FALSE(r.sample_.crashed);
    EXPECT_GT(r.sample_.x, 60);
    EXPECT_LT(r.sample_.maxBack, 60) << "nose up by " << r.sample_.maxBack << " degrees";
    std::printf("table %.0f m/s: crashed %d at %.1f, max back %.1f, forward %.1f deg, x %.1f\n", speed,
                r.sample_.crashed, r.sample_.crashX, r.sample_.maxBack, r.sample_.maxForward, r.sample_.x);
  }
}

TEST_F(RideFeel, FullThrottleFromAStandstillPullsAwayOnBothWheels) {
  Profile g;
  g.FlatTo(300);
  Lay(g);
  Place(0, 0, 0);
  Key(fl::KeyCode::UpArrow, true);
  Ride(4);
  EXPECT_FALSE(sample_.crashed);
  EXPECT_LT(sample_.maxBack, 60) << "nose up by " << sample_.maxBack << " degrees";
  EXPECT_GT(sample_.x, 25);
  std::printf("pull away: crashed %d, max back %.1f, x %.1f after 4 s\n", sample_.crashed, sample_.maxBack,
              sample_.x);
}

TEST_F(RideFeel, ALevelLandingFromThreeMetresHolds) {
  Profile g;
  g.FlatTo(200);
  Lay(g);
  Place(0, 3, 10);
  // How far each fork swings from where it hangs in the air, over the landing.
  fl::HingeJoint* front = bike_->frontFork->Object().GetComponent<fl::HingeJoint>();
  fl::HingeJoint* rear = bike_->rearFork->Object().GetComponent<fl::HingeJoint>();
  ASSERT_TRUE(front && rear);
  const float frontHang = front->Angle(), rearHang = rear->Angle();
  float frontTravel = 0, rearTravel = 0;
  Ride(3, [&] {
    frontTravel = std::max(frontTravel, std::fabs(front->Angle() - frontHang));
    rearTravel = std::max(rearTravel, std::fabs(rear->Angle() - rearHang));
    return false;
  });
  EXPECT_FALSE(sample_.crashed);
  EXPECT_TRUE(sample_.onGround);
  EXPECT_LT(std::fabs(Angle()), 15) << "back on both wheels";
  // The forks take the landing: each swings well over half of its way to the stop.
  EXPECT_GT(frontTravel, 10) << "front fork, degrees";
  EXPECT_GT(rearTravel, 12) << "swingarm, degrees";
  std::printf("drop: crashed %d, angle %.1f, vx %.1f, fork travel front %.1f rear %.1f deg\n",
              sample_.crashed, Angle(), sample_.vx, frontTravel, rearTravel);
}

TEST_F(RideFeel, TheRearBrakeStopsFromSeventeenWithinThirtyMetres) {
  Profile g;
  g.FlatTo(300);
  Lay(g);
  Place(0, 0, 17);
  Ride(0.2);
  const float x0 = sample_.x, v0 = sample_.vx;
  const double t0 = t->Time();
  Key(fl::KeyCode::DownArrow, true);
  Ride(8, [&] { return sample_.vx < 0.2f; });
  const float distance = sample_.x - x0;
  const float seconds = static_cast<float>(t->Time() - t0);
  EXPECT_FALSE(sample_.crashed);
  EXPECT_LT(sample_.vx, 0.2f) << "stopped";
  EXPECT_LT(distance, 30);
  EXPECT_GE(v0 * v0 / (2 * distance), 5) << "mean deceleration, m/s2";
  std::printf("brake from %.1f: %.1f m in %.2f s, mean %.2f m/s2\n", v0, distance, seconds,
              v0 * v0 / (2 * distance));
}

TEST_F(RideFeel, ClosingTheThrottleSlowsTheBike) {
  Profile g;
  g.FlatTo(300);
  Lay(g);
  Place(0, 0, 17);
  Ride(3);
  EXPECT_FALSE(sample_.crashed);
  EXPECT_LT(sample_.vx, 13.5f) << "engine braking: about 1.2 m/s2 or more";
  EXPECT_GT(sample_.vx, 5) << "it rolls on, it does not stop dead";
  std::printf("coast 3 s from 17: %.1f m/s\n", sample_.vx);
}

TEST_F(RideFeel, ABackFlipOffTheKickerLandsWithTheRightInput) {
  // The test course's kicker: a 2.6 m lip at x = 69, a pit, a long landing down to x = 103.6.
  Profile g;
  g.FlatTo(60).Arc(9, 2.6f, 8, true).To(69.3f, 0).Flat(18).To(87.6f, 3).Arc(16, -3, 8, false).Flat(100);
  Lay(g);
  Place(20, 0, 10);
  Key(fl::KeyCode::UpArrow, true);
  Ride(3, [&] { return sample_.x > 68.5f; });
  Key(fl::KeyCode::LeftArrow, true);  // lean back at the lip
  Ride(3, [&] { return sample_.turned > 250; });
  Key(fl::KeyCode::LeftArrow, false);
  Key(fl::KeyCode::RightArrow, true);  // forward to stop the turn and land
  Ride(1.5, [&] { return sample_.onGround && sample_.x > 88; });
  Key(fl::KeyCode::RightArrow, false);
  Ride(2);
  EXPECT_FALSE(sample_.crashed);
  EXPECT_EQ(Motorcycle_Controller::score, 100) << "turned " << sample_.turned;
  std::printf("flip: crashed %d, turned %.0f, score %d, x %.1f\n", sample_.crashed, sample_.turned,
              Motorcycle_Controller::score, sample_.x);
}

}  // namespace
}  // namespace fltest
