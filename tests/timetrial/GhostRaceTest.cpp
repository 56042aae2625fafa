// The ghost race on a tiny course of its own: a track made up here (the chassis running along x
// at 10 m/s and turning 9 degrees a second, the front wheel a metre ahead of it), a clock the
// test sets, and the game's GhostBike template. The ghost must stand where the track says at
// the ride time the bike is drawn at, add nothing to the physics world, show the gap at the
// checkpoints and the finish it knows, and not come at all on a first attempt or with the
// setting off.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/SettingsService.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PopupText.h"
#include "platform/render/ScreenText.h"
#include "support/TestRuntime.h"
#include "timetrial/GhostRace.h"

namespace fltest {
namespace {

constexpr float kSpeed = 10;     // metres a second along x
constexpr float kTurnRate = 9;   // degrees a second about z
constexpr double kLength = 4.0;  // seconds of track

PoseTrack MadeUpTrack() {
  PoseTrack t;
  t.parts = {"Chassis", "FrontWheel"};
  for (int i = 0; i <= static_cast<int>(kLength * PoseTrack::kRate); ++i) {
    const float s = static_cast<float>(i / PoseTrack::kRate);
    t.samples.push_back(
        {{{kSpeed * s, 1, 0}, fl::Quaternion::AngleAxis(kTurnRate * s, fl::Vector3::Forward())},
         {{kSpeed * s + 1, 0.3f, 0}, fl::Quaternion::Identity()}});
  }
  t.checkpointMs = {1000, 2500};
  t.finishMs = 3800;
  return t;
}

struct Race {
  TestRuntime t;
  GhostRace& ghost = AddGhostRace(t.rt());
  long long clockMs = 0;
  std::vector<int> asked;  // the levels the source was asked for
  bool hasTrack = true;

  Race() {
    ghost.SetClock([this] { return clockMs; });
    ghost.SetTrackSource([this](int level) -> std::optional<PoseTrack> {
      asked.push_back(level);
      if (!hasTrack) return std::nullopt;
      return MadeUpTrack();
    });
  }
  fl::Transform* Part(const std::string& path) const {
    return ghost.Ghost() ? ghost.Ghost()->GetTransform().Find(path) : nullptr;
  }
  // The head-up display's gap text, as the level kit has it.
  fl::SceneObject* AddGapText() {
    return t.Build({{"name", GhostRace::kGapText},
                    {"components",
                     {{{"type", "ScreenText"}, {"text", ""}, {"enabled", false}},
                      {{"type", "PopupText"}, {"duration", 2.0}, {"hold", 1.0}}}}});
  }
};

TEST(GhostRaceTest, TheGhostStandsWhereTheTrackSaysAtTheRideTimeTheBikeIsDrawnAt) {
  Race race;
  race.ghost.OnAttempt(5);
  ASSERT_EQ(race.asked, std::vector<int>{5});
  ASSERT_TRUE(race.ghost.Racing());
  fl::Transform* chassis = race.Part("Chassis");
  fl::Transform* front = race.Part("FrontWheel");
  ASSERT_TRUE(chassis && front);
  EXPECT_NEAR(chassis->Position().x, 0, 1e-4) << "placed at the track's start";

  struct Case {
    long long clockMs;
    double frameSeconds;  // a frame's length moves the drawing between the physics steps
  };
  const Case cases[] = {{0, 1.0 / 60},    {20, 0.02},    {500, 0.03},
                        {1000, 1.0 / 60}, {3990, 0.011}, {9000, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clockMs);
    race.clockMs = c.clockMs;
    race.t.rt().Frame(c.frameSeconds);
    // Drawn one step back from the clock's last step, and on by the frame's part of a step.
    const double step = race.t.rt().FixedDeltaTime();
    const double drawn =
        c.clockMs > 0 ? std::max(0.0, c.clockMs / 1000.0 - step + race.t.rt().StepFraction() * step) : 0.0;
    EXPECT_NEAR(race.ghost.DrawnAt(), drawn, 1e-9);
    const float on = static_cast<float>(std::min(drawn, kLength));  // the last pose past the end
    EXPECT_NEAR(chassis->Position().x, kSpeed * on, 2e-3);
    EXPECT_NEAR(chassis->Position().y, 1, 1e-4);
    EXPECT_NEAR(front->Position().x, kSpeed * on + 1, 2e-3);
    EXPECT_NEAR(chassis->Rotation().EulerAngles().z, std::fmod(kTurnRate * on, 360.0f), 0.05);
  }
}

TEST(GhostRaceTest, TheGhostAddsNothingToThePhysicsWorld) {
  Race race;
  fl::PhysicsWorld* physics = race.t->Module<fl::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  // A body on the course, so a count that moves would show.
  race.t.Build(
      {{"name", "Crate"}, {"components", {{{"type", "RigidBody"}, {"mass", 1}}, {{"type", "BoxCollider"}}}}});
  race.t.Frames(2);
  const int bodies = physics->BodyCount(), colliders = physics->ColliderCount(),
            joints = physics->JointCount();
  race.ghost.OnAttempt(5);
  race.clockMs = 1500;
  race.t.Frames(5);
  EXPECT_EQ(physics->BodyCount(), bodies);
  EXPECT_EQ(physics->ColliderCount(), colliders);
  EXPECT_EQ(physics->JointCount(), joints);
  // Nor does the template carry anything that would: every one of its objects is looks only,
  // and see-through.
  ASSERT_NE(race.ghost.Ghost(), nullptr);
  int renderers = 0;
  std::vector<fl::Transform*> open{&race.ghost.Ghost()->GetTransform()};
  while (!open.empty()) {
    fl::Transform* at = open.back();
    open.pop_back();
    SCOPED_TRACE(at->Object().Path());
    EXPECT_EQ(at->Object().GetComponent<fl::RigidBody>(), nullptr);
    EXPECT_EQ(at->Object().GetComponent<fl::Collider>(), nullptr);
    EXPECT_EQ(at->Object().GetComponent<fl::Joint>(), nullptr);
    if (auto* m = at->Object().GetComponent<fl::MeshRenderer>()) {
      ++renderers;
      EXPECT_LT(m->GetColor().a, 0.8f);
      EXPECT_GT(m->GetColor().a, 0.2f);
    }
    for (fl::Transform* c : at->Children()) open.push_back(c);
  }
  EXPECT_GE(renderers, 10);
}

TEST(GhostRaceTest, TheGhostHasEveryPartTheBikesTrackNames) {
  Race race;
  race.ghost.OnAttempt(1);
  for (const char* part : {"Chassis", "FrontWheel", "RearWheel", "FrontFork", "RearFork", "Torso", "LeftArm",
                           "RightArm", "LeftLeg", "RightLeg"}) {
    SCOPED_TRACE(part);
    fl::Transform* t = race.Part(part);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->Object().GetComponentInChildren<fl::MeshRenderer>(), nullptr) << "drawn";
  }
}

TEST(GhostRaceTest, NoGhostWithoutATrackOrWithTheSettingOff) {
  {
    SCOPED_TRACE("a first attempt: the source has nothing");
    Race race;
    race.hasTrack = false;
    race.ghost.OnAttempt(3);
    race.t.Frames(3);
    EXPECT_FALSE(race.ghost.Racing());
    EXPECT_EQ(race.ghost.Ghost(), nullptr);
    EXPECT_EQ(race.t->Find("GhostBike(Clone)"), nullptr);
  }
  {
    SCOPED_TRACE("an empty track");
    Race race;
    race.ghost.SetTrackSource([](int) { return std::optional<PoseTrack>(PoseTrack{}); });
    race.ghost.OnAttempt(3);
    EXPECT_FALSE(race.ghost.Racing());
    EXPECT_EQ(race.ghost.Ghost(), nullptr);
  }
  {
    SCOPED_TRACE("the setting off, through the settings service");
    Race race;
    fl::Settings off;
    off.ghost = false;
    AddSettingsService(race.t.rt(), off, {});
    EXPECT_FALSE(race.ghost.Shown());
    race.ghost.OnAttempt(3);
    EXPECT_TRUE(race.asked.empty()) << "not even asked";
    EXPECT_FALSE(race.ghost.Racing());
    EXPECT_EQ(race.t->Find("GhostBike(Clone)"), nullptr);
  }
  {
    SCOPED_TRACE(
        "the setting turned off during a race takes the ghost away at once; on again, it comes back "
        "with the next attempt");
    Race race;
    SettingsService& settings = AddSettingsService(race.t.rt(), fl::Settings{}, {});
    race.ghost.OnAttempt(3);
    ASSERT_TRUE(race.ghost.Racing());
    settings.Change([](fl::Settings& s) { s.ghost = false; });
    EXPECT_FALSE(race.ghost.Racing());
    ASSERT_NE(race.ghost.Ghost(), nullptr);
    EXPECT_FALSE(race.ghost.Ghost()->ActiveInHierarchy());
    settings.Change([](fl::Settings& s) { s.ghost = true; });
    EXPECT_FALSE(race.ghost.Racing());
    race.ghost.OnAttempt(3);
    EXPECT_TRUE(race.ghost.Racing());
    EXPECT_TRUE(race.ghost.Ghost()->ActiveInHierarchy());
  }
}

TEST(GhostRaceTest, TheGapShowsAtTheCheckpointsAndTheFinishTheGhostPassed) {
  Race race;
  fl::SceneObject* text = race.AddGapText();
  auto* popup = text->GetComponent<fl::PopupText>();
  auto* screen = text->GetComponent<fl::ScreenText>();
  race.ghost.OnAttempt(2);

  race.ghost.OnCheckpoint(0, 1420);  // the ghost passed it at 1000
  EXPECT_TRUE(popup->Showing());
  EXPECT_EQ(popup->Text(), "+0.42");
  EXPECT_EQ(screen->color.r, GhostGap::kBehind.r);
  EXPECT_EQ(screen->color.g, GhostGap::kBehind.g);

  popup->Hide();
  race.ghost.OnCheckpoint(2, 5000);  // one the ghost never reached
  EXPECT_FALSE(popup->Showing());
  EXPECT_EQ(race.ghost.LastGap()->ms, 420);

  race.ghost.OnFinish(3630);  // the ghost finished at 3800
  EXPECT_TRUE(popup->Showing());
  EXPECT_EQ(popup->Text(),
            "\xE2\x88\x92"
            "0.17");
  EXPECT_EQ(screen->color.g, GhostGap::kAhead.g);
  EXPECT_EQ(screen->color.r, GhostGap::kAhead.r);
  // The ride is over: the ghost goes, and a late checkpoint says nothing.
  EXPECT_FALSE(race.ghost.Racing());
  EXPECT_FALSE(race.ghost.Ghost()->ActiveInHierarchy());
  popup->Hide();
  race.ghost.OnCheckpoint(1, 2600);
  EXPECT_FALSE(popup->Showing());
}

TEST(GhostRaceTest, ANewAttemptStartsTheGhostOverAndForgetsTheLastGap) {
  Race race;
  race.ghost.OnAttempt(4);
  race.ghost.OnCheckpoint(0, 900);
  ASSERT_TRUE(race.ghost.LastGap());
  fl::SceneObject* first = race.ghost.Ghost();
  race.clockMs = 2000;
  race.t.Frames(1);
  ASSERT_GT(race.ghost.DrawnAt(), 1.9);
  race.clockMs = 0;
  race.ghost.OnAttempt(4);
  EXPECT_FALSE(race.ghost.LastGap());
  EXPECT_EQ(race.ghost.Ghost(), first) << "one ghost, placed again";
  EXPECT_EQ(race.ghost.DrawnAt(), 0);
  EXPECT_NEAR(race.Part("Chassis")->Position().x, 0, 1e-4);
  int ghosts = 0;
  for (fl::SceneObject* root : race.t->Roots()) ghosts += root->Name() == "GhostBike(Clone)" ? 1 : 0;
  EXPECT_EQ(ghosts, 1);
}

TEST(GhostRaceTest, TheGapTextSaysWhoIsAheadToTheHundredth) {
  struct Case {
    long long ms;
    const char* text;
    int sign;  // 1 behind, -1 ahead, 0 level
  };
  const std::string minus = GhostGap::kMinus;
  const Case cases[] = {
      {420, "+0.42", 1},      {-170, "-0.17", -1},
      {0, "0.00", 0},         {4, "0.00", 0},
      {-4, "0.00", 0},        {5, "+0.01", 1},
      {-5, "-0.01", -1},      {994, "+0.99", 1},
      {995, "+1.00", 1},      {-12345, "-12.35", -1},
      {59994, "+59.99", 1},   {59995, "+1:00.00", 1},
      {61234, "+1:01.23", 1}, {-3725070, "-62:05.07", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    std::string want = c.text;
    if (want[0] == '-') want = minus + want.substr(1);
    const GhostGap gap{c.ms};
    EXPECT_EQ(gap.Text(), want);
    const fl::Color color = gap.TextColor();
    EXPECT_EQ(color, c.sign > 0 ? GhostGap::kBehind : c.sign < 0 ? GhostGap::kAhead : GhostGap::kLevel);
  }
}

}  // namespace
}  // namespace fltest
