// The bike's rules that can be checked without a ride: flip scoring, the engine pitch, leaning,
// the pushes of the physics step and of the on-screen handlers, the ground probe and the jump.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

class BikeRules : public ::testing::Test {
 protected:
  BikeRules() { Motorcycle_Controller::ResetRunState(); }
  ~BikeRules() override { Motorcycle_Controller::ResetRunState(); }

  // A bike of loose parts without gravity or joints: each push shows as a clean change of
  // velocity. Children 1, 2 and 5 are the front fork, the rear fork and the chassis.
  Motorcycle_Controller* LooseBike(fl::Json extra = fl::Json::object()) { return MakeLooseBike(t, extra); }
  fl::RigidBody& Part(const char* name) { return PartOf(t, name); }
  void Step() { t->Frame(0.02); }  // exactly one physics step
  fltest::TestRuntime t;

 public:
  static Motorcycle_Controller* MakeLooseBike(fltest::TestRuntime& t, fl::Json extra) {
    auto part = [](const char* name, float x, float y, const char* shape, float mass = 1) {
      fl::Json collider = std::string(shape) == "sphere"
                              ? fl::Json{{"type", "SphereCollider"}, {"radius", 0.3}}
                              : fl::Json{{"type", "BoxCollider"},
                                         {"size", mass > 1 ? fl::Json{2, 1, 0.2} : fl::Json{0.4, 0.2, 0.2}}};
      return fl::Json{{"name", name},
                      {"position", {x, y, 0}},
                      {"components",
                       {{{"type", "RigidBody"},
                         {"mass", mass},
                         {"useGravity", false},
                         {"constraints", 56},
                         {"angularDrag", 0}},
                        collider}}};
    };
    fl::Json controller = {{"type", "Motorcycle_Controller"}, {"body", "Chassis"},
                           {"frontFork", "FrontFork"},        {"rearFork", "RearFork"},
                           {"frontWheel", "FrontWheel"},      {"rearWheel", "RearWheel"}};
    controller.update(extra);
    fl::SceneObject* o = t.Build({{"name", "Motorcycle"},
                                  {"position", {0, 10, 0}},
                                  {"components", {controller}},
                                  {"children",
                                   {{{"name", "Spacer"}},
                                    part("FrontFork", 0.6f, 0.8f, "box"),
                                    part("RearFork", -0.6f, 0.8f, "box"),
                                    part("FrontWheel", 0.9f, 0, "sphere"),
                                    part("RearWheel", -0.9f, 0, "sphere"),
                                    // Heavy and well clear of the others, so one push stays small and clean.
                                    part("Chassis", 0, 3, "box", 10)}}});
    return o->GetComponent<Motorcycle_Controller>();
  }
  static fl::RigidBody& PartOf(fltest::TestRuntime& t, const char* name) {
    return *t->FindAny(std::string("Motorcycle/") + name)->GetComponent<fl::RigidBody>();
  }
};

TEST_F(BikeRules, FlipsScoreByTheEndReachedAfterTheWindow) {
  struct Case {
    std::vector<float> angles;
    int score;
  };
  std::vector<Case> cases = {
      {{0, 90, 180, 215, 250, 321, 0}, 100},   // back flip: nose up through the window, back past 320
      {{0, 300, 250, 215, 180, 90, 29}, 150},  // front flip: nose down, back below 30
      {{0, 215, 320.0f, 319, 0}, 150},         // 320 and 319 are not above 320; then 0 is a front flip
      {{215, 30, 0}, 150},                     // 30 is not below 30, 0 is
      {{210, 220, 330, 29}, 0},                // the window's bounds are strict
      {{215, 321, 215, 321}, 200},             // two back flips in one jump
      {{215, 100, 321, 5}, 100},               // only one flip per pass of the window
  };
  for (const auto& c : cases) {
    Motorcycle_Controller::score = 0;
    auto* bike = t->CreateObject("b")->AddComponent<Motorcycle_Controller>();
    for (float a : c.angles) bike->ScoreFlips(a);
    EXPECT_EQ(Motorcycle_Controller::score, c.score) << ::testing::PrintToString(c.angles);
  }
}

TEST_F(BikeRules, TheThrottleTurnsTheRearWheelByAnImpulsePerStep) {
  auto* bike = LooseBike();
  t.Frames(1);  // start
  fl::RigidBody& wheel = Part("RearWheel");
  bike->SetControlFlags(true, false, false, false);
  const float before = wheel.AngularVelocity().z;
  Step();
  // An impulse of -speed × dt = -1.2 about z, on a sphere of inertia 2/5 m r².
  const float inertia = 0.4f * 1 * 0.3f * 0.3f;
  EXPECT_NEAR(wheel.AngularVelocity().z - before, -1.2f / inertia, 0.05f);
}

// A floor under the rear wheel, 0.35 below its centre: inside the probe's reach of 0.4.
void AddFloor(fltest::TestRuntime& t, const char* tag) {
  t.Build({{"name", "Floor"},
           {"tag", tag},
           {"position", {-0.9, 10 - 0.35 - 0.5, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}});
}

TEST_F(BikeRules, LeanTorquesOnTheGroundAndInTheAir) {
  struct Case {
    bool back, forward;
    const char* floor;  // nullptr: in the air
    float torque;       // about z, per step of 0.02 s with the default factors
  };
  for (Case c :
       {Case{true, false, "Ground", 40}, Case{true, false, nullptr, 20}, Case{false, true, "Ground", -40},
        Case{false, true, nullptr, -20}, Case{true, true, nullptr, 20},
        // An untagged ramp under the wheel is not ground, but not air either: the ground factor.
        Case{true, false, "Untagged", 40}}) {
    SCOPED_TRACE(::testing::Message() << c.back << c.forward << (c.floor ? c.floor : "air"));
    fltest::TestRuntime rt;  // a fresh runtime for each case
    Motorcycle_Controller::ResetRunState();
    if (c.floor) AddFloor(rt, c.floor);
    auto* bike = MakeLooseBike(rt, fl::Json::object());
    rt.Frames(1);
    bike->SetControlFlags(false, false, false, false);
    rt->Frame(0.02);  // one probe
    EXPECT_EQ(bike->OnGround(), c.floor && std::string(c.floor) == "Ground");
    EXPECT_EQ(bike->InAir(), c.floor == nullptr);
    fl::RigidBody& chassis = PartOf(rt, "Chassis");
    chassis.SetAngularVelocity({});
    bike->SetControlFlags(false, false, c.back, c.forward);
    rt->Frame(0.02);
    const float inertia = chassis.InertiaTensor().z;
    EXPECT_NEAR(chassis.AngularVelocity().z * inertia / 0.02f, c.torque, 0.5f);
  }
}

TEST_F(BikeRules, TheBrakeLocksTheRearWheelEvenWithThrottle) {
  auto* bike = LooseBike({{"forMobile", true}});  // the flags stay as the handlers set them
  t.Frames(1);
  fl::RigidBody& wheel = Part("RearWheel");
  wheel.SetAngularVelocity({0, 0, -10});
  bike->SetControlFlags(true, true, false, false);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(wheel.RotationLocked());
  EXPECT_EQ(wheel.AngularVelocity().z, 0.0f);
  bike->SetControlFlags(true, false, false, false);
  Step();
  EXPECT_FALSE(wheel.RotationLocked());
}

TEST_F(BikeRules, WithoutControlNothingIsPushed) {
  auto* bike = LooseBike();
  t.Frames(1);
  Motorcycle_Controller::isControllable = false;
  bike->SetControlFlags(true, false, true, false);
  Step();
  EXPECT_EQ(Part("RearWheel").AngularVelocity().z, 0.0f);
  EXPECT_EQ(Part("Chassis").AngularVelocity().z, 0.0f);
}

TEST_F(BikeRules, HandlerPushesGoToChildrenOneTwoAndFive) {
  auto* bike = LooseBike();
  t.Frames(1);
  // A press and a release of lean back: two upward pushes of 200 on child 1, two of -100 on child 2.
  bike->MoveLeft(true);
  bike->MoveLeft(false);
  EXPECT_FALSE(bike->LeaningBack());
  EXPECT_FALSE(bike->LeanAsked());
  bike->ApplyBreak(false);  // -50 on children 1, 2 and 5
  Step();
  // Acceleration mode: velocity change = sum of accelerations × dt, whatever the mass.
  EXPECT_NEAR(Part("FrontFork").Velocity().y, (200 + 200 - 50) * 0.02f, 1e-3f);
  EXPECT_NEAR(Part("RearFork").Velocity().y, (-100 - 100 - 50) * 0.02f, 1e-3f);
  EXPECT_NEAR(Part("Chassis").Velocity().y, -50 * 0.02f, 1e-3f) << "acceleration mode ignores its mass of 10";
  EXPECT_TRUE(t->Log().Contains("pointer Was Clicked."));
  bike->MoveRight(true);
  EXPECT_TRUE(bike->LeaningForward());
  EXPECT_TRUE(bike->LeanAsked());
}

TEST_F(BikeRules, OneJumpPerSecond) {
  auto* bike = LooseBike({{"thrust", 7}});
  t.Frames(1);
  fl::RigidBody& chassis = Part("Chassis");
  bike->JumpFunction();
  bike->JumpFunction();  // cooling down: nothing
  EXPECT_EQ(bike->thrust, 40) << "every jump sets the thrust to 40, whatever the designer gave";
  EXPECT_TRUE(bike->JumpCoolingDown());
  Step();
  EXPECT_NEAR(chassis.Velocity().x, 4.0f, 1e-3f) << "impulse (40, 40) on a 10 kg chassis";
  EXPECT_NEAR(chassis.Velocity().y, 4.0f, 1e-3f);
  t.Seconds(0.9);
  bike->JumpFunction();
  Step();
  EXPECT_NEAR(chassis.Velocity().y, 4.0f, 1e-2f) << "still cooling down at 0.9 s";
  t.Seconds(0.15);
  EXPECT_FALSE(bike->JumpCoolingDown());
  bike->JumpFunction();
  Step();
  EXPECT_NEAR(chassis.Velocity().y, 8.0f, 1e-2f);
}

TEST_F(BikeRules, EnginePitchRisesWithThrottleAndFallsWithout) {
  t.Build({{"name", "Engine"}});
  auto* bike = LooseBike();
  t.Frames(1);
  // Coasting with control: down 4 per second to 0.5.
  for (int i = 0; i < 30; ++i) t->Frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(bike->Pitch(), 0.5f);
  // Throttle with the rear wheel at 30 rad/s: 1 + (900 / 60) × 2 × dt, less 2 × dt.
  t->GetInput().QueueKey(fl::KeyCode::UpArrow, true);
  Part("RearWheel").SetAngularVelocity({0, 0, 30});
  Part("RearWheel").maxAngularVelocity = 30;
  t->Frame(0.01);
  const float s = Part("RearWheel").AngularVelocity().SqrMagnitude();
  EXPECT_NEAR(bike->Pitch(), fl::Clamp(1 + (s / 60) * 2 * 0.01f, 0.5f, 1.8f) - 2 * 0.01f, 1e-4f);
  t->Frame(0.05);  // a long frame: clamped at 1.8 before the second stage
  EXPECT_NEAR(bike->Pitch(), 1.8f - 2 * 0.05f, 1e-4f);
}

TEST_F(BikeRules, LeaningMovesTheHipsTargetAndStaysWithoutInput) {
  fl::Json rider = {{"name", "Rider"}};
  fl::SceneObject* o = t.Build({{"name", "Motorcycle"},
                                {"components",
                                 {{{"type", "Motorcycle_Controller"},
                                   {"hips", "Torso"},
                                   {"leanBackwardTargetPosition", {-1, 0, 0}},
                                   {"leanForwardTargetPosition", {1, 0, 0}},
                                   {"leanSpeed", 2}}}},
                                {"children",
                                 {{{"name", "Torso"},
                                   {"components",
                                    {{{"type", "RigidBody"}, {"useGravity", false}},
                                     {{"type", "SphereCollider"}},
                                     {{"type", "DriveJoint"}}}}}}}});
  auto* bike = o->GetComponent<Motorcycle_Controller>();
  auto* hips = t->FindAny("Motorcycle/Torso")->GetComponent<fl::DriveJoint>();
  t.Frames(1);
  t->GetInput().QueueKey(fl::KeyCode::LeftArrow, true);
  t->Frame(0.1);  // lerp by leanSpeed × dt = 0.2
  EXPECT_NEAR(hips->TargetPosition().x, -0.2f, 1e-5f);
  t->GetInput().QueueKey(fl::KeyCode::LeftArrow, false);
  t->Frame(0.1);
  EXPECT_NEAR(hips->TargetPosition().x, -0.2f, 1e-5f) << "no lean input: the rider stays leaned";
  // Both held (a touch screen): back first, then forward, each by the same fraction.
  bike->forMobile = true;
  bike->MoveLeft(true);
  bike->MoveRight(true);
  bike->MoveLeft(true);  // leftORright set again after the right press
  t->Frame(0.1);
  float x = -0.2f;
  x = x + (-1 - x) * 0.2f;
  x = x + (1 - x) * 0.2f;
  EXPECT_NEAR(hips->TargetPosition().x, x, 1e-5f);
}

}  // namespace
}  // namespace fltest
