// The level clock on a tiny level (a real bike on a floor): it counts physics steps from the
// first step the bike can be driven, stands still while the game is paused, runs on through a
// respawn at a checkpoint (a fault), starts from zero when the level is placed again, and at the
// finish keeps the best time and medal and tells its listeners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/BodyTrigger.h"
#include "course/Checkpoint.h"
#include "platform/store/KeyValueStore.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"
#include "timetrial/BestTimes.h"
#include "timetrial/RideClock.h"

namespace fltest {
namespace {

class RideClockLevel : public ::testing::Test {
 protected:
  RideClockLevel() {
    Checkpoint::ResetForTests();
    Motorcycle_Controller::ResetRunState();
    BodyTrigger::finish = false;
    clock = &AddRideClock(t.rt());
    clock->AddAttemptListener([this](int level) { attempts.push_back(level); });
    clock->AddCheckpointListener([this](int index, long long ms) { checkpoints.push_back({index, ms}); });
    clock->AddFinishListener([this](const RideResult& r) { finishes.push_back(r); });
  }
  ~RideClockLevel() override {
    Checkpoint::ResetForTests();
    Motorcycle_Controller::ResetRunState();
    BodyTrigger::finish = false;
  }
  // The level: a floor, the bike on it, a checkpoint, and its medal times.
  fl::SceneObject* PlaceLevel(const std::string& name) {
    return t.Build(
        {{"name", name},
         {"tag", "Level"},
         {"components", {{{"type", "MedalTimes"}, {"gold", 1000}, {"silver", 2000}, {"bronze", 3000}}}},
         {"children",
          {{{"name", "Floor"},
            {"position", {0, -1, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 10}}}}}},
           {{"template", "Motorcycle"}, {"name", "Motorcycle"}, {"position", {0, 1, 0}}},
           {{"name", "Checkpoint"},
            {"position", {200, 0, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 4, 3}}},
              {{"type", "Checkpoint"}, {"motorcyclePrefab", "Motorcycle"}}}}}}}});
  }
  Motorcycle_Controller* Bike() { return t->FindObjectOfType<Motorcycle_Controller>(); }
  // Frames of one physics step each.
  void Steps(int n) { t.Frames(n, 0.02); }

  TestRuntime t;
  RideClock* clock = nullptr;
  std::vector<int> attempts;
  std::vector<std::pair<int, long long>> checkpoints;
  std::vector<RideResult> finishes;
};

TEST_F(RideClockLevel, CountsPhysicsStepsNotFramesAndStandsStillWhilePaused) {
  EXPECT_EQ(RideClock::Of(t.rt()), clock);
  Steps(3);
  EXPECT_FALSE(clock->Running()) << "no level, nothing to time";
  EXPECT_EQ(clock->Level(), 0);

  PlaceLevel("Level3(Clone)");
  Steps(1);
  ASSERT_NE(Bike(), nullptr);
  EXPECT_EQ(clock->Level(), 3);
  EXPECT_EQ(attempts, std::vector<int>{3});
  Steps(10);
  ASSERT_TRUE(clock->Running());
  const long long started = clock->Steps();
  EXPECT_GE(started, 9);
  EXPECT_LE(started, 11);
  EXPECT_EQ(clock->Millis(), clock->Steps() * 20);

  // Uneven frames: what counts is the steps the runtime took, never the frames or the wall time.
  struct FrameCase {
    double dt;
    int frames;
    long long steps;
  };
  for (const FrameCase& c : {FrameCase{0.1, 3, 15}, FrameCase{0.01, 10, 5}, FrameCase{0.04, 5, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.dt << " s");
    const long long before = clock->Steps();
    t.Frames(c.frames, c.dt);
    EXPECT_EQ(clock->Steps() - before, c.steps);
  }

  const long long beforePause = clock->Steps();
  t->SetPaused("test", true);
  t.Frames(40, 0.05);
  EXPECT_EQ(clock->Steps(), beforePause) << "paused: no physics steps, no time";
  EXPECT_TRUE(clock->Running());
  t->SetPaused("test", false);
  Steps(5);
  EXPECT_EQ(clock->Steps(), beforePause + 5);
  EXPECT_FALSE(clock->Finished());
  EXPECT_TRUE(finishes.empty());
}

TEST_F(RideClockLevel, RunsOnThroughACrashAndARespawnWhichCountsAFault) {
  fl::SceneObject* level = PlaceLevel("Level3(Clone)");
  Steps(20);
  ASSERT_TRUE(clock->Running());
  Checkpoint* cp = level->GetTransform().Find("Checkpoint")->Object().GetComponent<Checkpoint>();
  Checkpoint::lastPoint = &cp->GetTransform();
  Steps(1);
  ASSERT_EQ(checkpoints.size(), 1u);
  EXPECT_EQ(checkpoints[0].first, 0);
  EXPECT_EQ(checkpoints[0].second, clock->Millis());

  // A crash: the bike is no longer controllable, the clock goes on.
  Motorcycle_Controller* first = Bike();
  CourseRider::crash = CourseRider::crashed = true;
  CourseRider::isControllable = false;
  const long long atCrash = clock->Steps();
  Steps(10);
  EXPECT_EQ(clock->Steps(), atCrash + 10);
  EXPECT_EQ(clock->Faults(), 0);

  // Back to the checkpoint, as C does: a fresh bike there, the old one gone.
  Checkpoint::Reset();
  t->Destroy(&first->Object());
  Steps(10);
  ASSERT_NE(Bike(), nullptr);
  EXPECT_NE(Bike(), first);
  EXPECT_EQ(clock->Faults(), 1);
  EXPECT_EQ(clock->Steps(), atCrash + 20) << "a respawn never stops or restarts the clock";
  EXPECT_EQ(attempts.size(), 1u) << "the same attempt";
  EXPECT_EQ(checkpoints.size(), 1u) << "the same checkpoint is not passed again";

  Checkpoint::Reset();
  t->Destroy(&Bike()->Object());
  Steps(5);
  EXPECT_EQ(clock->Faults(), 2);
}

TEST_F(RideClockLevel, APlacedAgainLevelStartsFromZeroAndAFinishKeepsTheBest) {
  fl::SceneObject* level = PlaceLevel("Level7(Clone)");
  Steps(30);
  const long long firstSteps = clock->Steps();
  ASSERT_GT(firstSteps, 0);
  BodyTrigger::finish = true;
  Steps(1);
  EXPECT_TRUE(clock->Finished());
  EXPECT_FALSE(clock->Running());
  EXPECT_EQ(clock->Steps(), firstSteps + 1) << "the step that reaches the finish counts";
  Steps(20);
  EXPECT_EQ(clock->Steps(), firstSteps + 1) << "stopped at the finish";
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].level, 7);
  EXPECT_EQ(finishes[0].ms, (firstSteps + 1) * 20);
  EXPECT_TRUE(finishes[0].newBest);
  EXPECT_EQ(finishes[0].medal, Medal::Gold) << "under the level's gold time of 1 s";
  EXPECT_EQ(BestTimes(t->Store()).Best(7), finishes[0].ms) << "saved before the listeners hear of it";

  // Restart: the level placed again. A slower ride this time.
  t->Destroy(level);
  Steps(1);
  PlaceLevel("Level7(Clone)");
  Steps(1);
  EXPECT_EQ(attempts, (std::vector<int>{7, 7}));
  EXPECT_FALSE(clock->Finished());
  EXPECT_LE(clock->Steps(), 1);
  EXPECT_EQ(clock->Faults(), 0);
  Steps(60);
  BodyTrigger::finish = true;
  Steps(1);
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_FALSE(finishes[1].newBest);
  EXPECT_EQ(finishes[1].previousBestMs, finishes[0].ms);
  EXPECT_EQ(finishes[1].medal, Medal::Silver);
  EXPECT_EQ(clock->LastResult().ms, finishes[1].ms);
  EXPECT_EQ(BestTimes(t->Store()).Best(7), finishes[0].ms);
  EXPECT_EQ(BestTimes(t->Store()).BestMedal(7), Medal::Gold);

  // Another level: its own attempt and number.
  t->Destroy(t->FindWithTag("Level"));
  Steps(1);
  PlaceLevel("Level12");
  Steps(2);
  EXPECT_EQ(attempts.back(), 12);
  EXPECT_EQ(clock->Attempt(), 3);
}

TEST_F(RideClockLevel, ASceneWithoutALevelIsTimedFromItsLoadingButKeepsNoBest) {
  t.Build({{"template", "Motorcycle"}, {"name", "Motorcycle"}, {"position", {0, 1, 0}}});
  Steps(20);
  EXPECT_TRUE(clock->Running());
  EXPECT_EQ(clock->Level(), 0);
  EXPECT_GT(clock->Millis(), 0);
  BodyTrigger::finish = true;
  Steps(1);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].level, 0);
  EXPECT_FALSE(finishes[0].newBest);
  EXPECT_TRUE(t->Store().All().empty()) << "no level, no best time";
}

TEST(RideClockTest, FormatsMinutesSecondsAndHundredths) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0:00.00"},     {20, "0:00.02"},       {83450, "1:23.45"},    {59999, "0:59.99"},
      {60000, "1:00.00"}, {3599990, "59:59.99"}, {3600000, "60:00.00"}, {-40, "0:00.00"},
      {125, "0:00.12"},  // hundredths are cut, never rounded up past the time ridden
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(RideClock::Format(ms), text) << ms;
}

TEST(RideClockTest, ReadsTheLevelNumberFromTheLevelObjectsName) {
  const std::pair<const char*, int> cases[] = {
      {"Level1", 1}, {"Level20(Clone)", 20}, {"Level7(Clone)", 7},        {"Level", 0},    {"Levels", 0},
      {"level3", 0}, {"Level3x", 0},         {"Level3(Clone)(Clone)", 0}, {"MyLevel3", 0},
  };
  for (const auto& [name, level] : cases) EXPECT_EQ(RideClock::LevelFromName(name), level) << name;
}

}  // namespace
}  // namespace fltest
