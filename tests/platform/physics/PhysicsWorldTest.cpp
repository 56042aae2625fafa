#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>

#include "PhysicsTestScene.h"
#include "platform/core/BitCast.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"

namespace fltest {
namespace {

using fl::Vector3;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { t->Registry().Register<TriggerLog>(); }
  int Layer(const char* name) { return t->NameToLayer(name); }
  EngineTestRuntime t;
};

// --- Collision rules ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, LayerRulesStopAndAllowContactsAtRunTime) {
  fl::PhysicsWorld& w = World(t);
  t.Build(Floor("Upper", 0, "Ground", 0.2f));
  t.Build(Floor("Lower", -10, "Ground"));
  fl::SceneObject* box = t.Build(Box("Crate", {0, 2, 0}));
  box->SetLayer(Layer("Props"));
  fl::RigidBody& rb = BodyOf(box);
  Steps(t, 60);
  ASSERT_NEAR(rb.Position().y, 0.5f, 0.03f);  // resting on the upper floor

  // Turned on while touching: the resting contact goes and the crate drops through.
  w.IgnoreLayerCollision(Layer("Props"), Layer("Ground"));
  EXPECT_TRUE(w.GetIgnoreLayerCollision(Layer("Ground"), Layer("Props")));
  Steps(t, 35);
  ASSERT_LT(rb.Position().y, -1.0f);

  // Turned off while falling: the lower floor catches it.
  w.IgnoreLayerCollision(Layer("Props"), Layer("Ground"), false);
  EXPECT_FALSE(w.GetIgnoreLayerCollision(Layer("Props"), Layer("Ground")));
  Steps(t, 150);
  EXPECT_NEAR(rb.Position().y, -9.5f, 0.05f);
}

// A layer given long after the last change of any is still seen: a crate asleep on the floor
// moved to a layer that passes through it falls, one given a layer and its own again before the
// step stays, and so does its sleeping neighbour either way.
TEST_F(PhysicsWorldTest, ALayerChangedOnASleepingSceneTakesEffectAtTheNextStep) {
  struct Case {
    const char* name;
    bool backAgain;  // given a layer and its old one again before the step
    bool falls;
  };
  const Case cases[] = {
      {"to a layer the floor ignores", false, true},
      {"there and back", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineTestRuntime rt;
    fl::PhysicsWorld& w = World(rt);
    const int props = rt->NameToLayer("Props"), ground = rt->NameToLayer("Ground");
    w.IgnoreLayerCollision(props, ground);
    rt.Build(Floor());
    fl::SceneObject* crate = rt.Build(Box("Crate", {0, 0.6f, 0}));
    fl::SceneObject* other = rt.Build(Box("Other", {5, 0.6f, 0}));
    Steps(rt, 300);
    ASSERT_TRUE(BodyOf(crate).IsSleeping());
    ASSERT_TRUE(BodyOf(other).IsSleeping());
    const int before = crate->Layer();
    crate->SetLayer(props);
    if (c.backAgain) crate->SetLayer(before);
    Steps(rt, 40);
    if (c.falls)
      EXPECT_LT(BodyOf(crate).Position().y, -1.0f);
    else
      EXPECT_TRUE(BodyOf(crate).IsSleeping());  // its proxy was left as it was
    EXPECT_NEAR(BodyOf(other).Position().y, 0.5f, 0.03f);
  }
}

TEST_F(PhysicsWorldTest, ALayerIgnoredWithItselfLetsItsBodiesOverlap) {
  t.Build(Floor());
  fl::SceneObject* low = t.Build(Box("Low", {0, 0.5f, 0}));
  fl::SceneObject* high = t.Build(Box("High", {0, 2, 0}));
  low->SetLayer(Layer("Motorcycle"));
  high->SetLayer(Layer("Motorcycle"));
  World(t).IgnoreLayerCollision(Layer("Motorcycle"), Layer("Motorcycle"));
  Steps(t, 100);
  EXPECT_NEAR(BodyOf(high).Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(BodyOf(low).Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, IgnoredPairPassesThroughButStillMeetsEverythingElse) {
  fl::PhysicsWorld& w = World(t);
  t.Build(Floor());
  fl::SceneObject* low = t.Build(Box("Chassis", {0, 0.5f, 0}));
  fl::SceneObject* high = t.Build(Box("Wheel", {0.3f, 2, 0}));
  auto* a = low->GetComponent<fl::Collider>();
  auto* b = high->GetComponent<fl::Collider>();
  w.IgnoreCollision(*a, *b);
  EXPECT_TRUE(w.GetIgnoreCollision(*b, *a));
  Steps(t, 100);
  EXPECT_NEAR(BodyOf(high).Position().y, 0.5f, 0.03f);  // inside the other box, on the floor

  // Allowed again while overlapping: the solver pushes them apart.
  w.IgnoreCollision(*a, *b, false);
  Steps(t, 100);
  EXPECT_GT(std::fabs(BodyOf(high).Position().x - BodyOf(low).Position().x) +
                std::fabs(BodyOf(high).Position().y - BodyOf(low).Position().y),
            0.9f);
}

// --- Ray casts ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, RaycastHitsTheNearestSolidColliderOfTheMask) {
  fl::PhysicsWorld& w = World(t);
  t.Build(Floor());
  fl::SceneObject* box = t.Build(Box("Box", {0, 2, 0}, 1, {{"isKinematic", true}}));
  t.Build({{"name", "Gate"},
           {"position", {0, 4, 0}},
           {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}});
  t.Build({{"name", "Sign"},
           {"layer", "Ignore Raycast"},
           {"position", {0, 6, 0}},
           {"components", {{{"type", "BoxCollider"}}}}});
  const Vector3 down{0, -1, 0};

  fl::RaycastHit hit;
  ASSERT_TRUE(w.Raycast({0, 10, 0}, down, 20, hit));
  EXPECT_EQ(hit.object.Get(), box);
  EXPECT_EQ(hit.collider.Get(), box->GetComponent<fl::Collider>());
  EXPECT_EQ(hit.rigidbody.Get(), &BodyOf(box));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  EXPECT_FALSE(w.Raycast({0, 10, 0}, down, 7.4f));  // ends short of the box
  ASSERT_TRUE(w.Raycast({0, 10, 0}, down, 20, hit, fl::PhysicsWorld::AllLayers));
  EXPECT_EQ(hit.object->Name(), "Sign");
  ASSERT_TRUE(w.Raycast({0, 10, 0}, down, 20, hit, 1 << Layer("Ground")));
  EXPECT_EQ(hit.object->Name(), "Floor");
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);
  EXPECT_NEAR(hit.distance, 10.0f, 0.02f);

  // A ray from inside a collider does not see it: the ground probe from a wheel's centre.
  ASSERT_TRUE(w.Raycast({0, 2, 0}, down, 5, hit));
  EXPECT_EQ(hit.object->Name(), "Floor");
  EXPECT_NEAR(hit.distance, 2.0f, 0.02f);

  // An object moved by hand is found where it is now, without waiting for a step.
  box->GetTransform().SetPosition({5, 2, 0});
  ASSERT_TRUE(w.Raycast({5, 10, 0}, down, 20, hit));
  EXPECT_EQ(hit.object.Get(), box);

  // The hit's references read as none once the box is gone.
  t->Destroy(box);
  t.Frames(1);
  EXPECT_TRUE(hit.object.IsNone());
  EXPECT_TRUE(hit.collider.IsNone());
  EXPECT_TRUE(hit.rigidbody.IsNone());
  ASSERT_TRUE(w.Raycast({5, 10, 0}, down, 20, hit));
  EXPECT_EQ(hit.object->Name(), "Floor");
}

TEST_F(PhysicsWorldTest, RaycastNamesTheChildColliderOfACompoundBody) {
  t.Build({{"name", "Chassis"},
           {"position", {0, 3, 0}},
           {"components", {{{"type", "RigidBody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}}},
           {"children",
            {{{"name", "Seat"},
              {"position", {3, 0, 0}},
              {"scale", {2, 2, 2}},
              {"components", {{{"type", "BoxCollider"}}}}}}}});
  fl::RaycastHit hit;
  ASSERT_TRUE(World(t).Raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object->Name(), "Seat");
  EXPECT_EQ(hit.rigidbody->Object().Name(), "Chassis");
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);  // a unit box scaled by 2 around y = 3
  ASSERT_TRUE(World(t).Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object->Name(), "Chassis");
  // From inside the chassis towards the seat: the collider holding the start is passed over,
  // the other collider of the same body is hit; from inside the seat, away from everything, none.
  ASSERT_TRUE(World(t).Raycast({0, 3, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.object->Name(), "Seat");
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
  EXPECT_FALSE(World(t).Raycast({3, 3, 0}, {0, 1, 0}, 10));
}

TEST_F(PhysicsWorldTest, RaycastMaskPicksTheCollidersOfACompoundByTheirOwnLayers) {
  t.Build(Floor());
  fl::SceneObject* chassis =
      t.Build({{"name", "Chassis"},
               {"layer", "Motorcycle"},
               {"position", {0, 3, 0}},
               {"components", {{{"type", "RigidBody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}}},
               {"children",
                {{{"name", "Crate"},
                  {"layer", "Props"},
                  {"position", {2, 0, 0}},
                  {"components", {{{"type", "BoxCollider"}}}}}}}});
  const int motorcycle = 1 << Layer("Motorcycle"), props = 1 << Layer("Props"), ground = 1 << Layer("Ground");
  struct Case {
    float x;
    int mask;
    const char* hit;
  } cases[] = {
      {0, motorcycle | ground, "Chassis"}, {0, props | ground, "Floor"}, {2, props | ground, "Crate"},
      {2, motorcycle | ground, "Floor"},   {2, motorcycle, nullptr},     {0, props, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " mask " << c.mask);
    fl::RaycastHit hit;
    const bool found = World(t).Raycast({c.x, 10, 0}, {0, -1, 0}, 20, hit, c.mask);
    ASSERT_EQ(found, c.hit != nullptr);
    if (c.hit) {
      EXPECT_EQ(hit.object->Name(), c.hit);
    }
  }
  // A layer changed between steps counts at once.
  chassis->SetLayer(Layer("Props"));
  fl::RaycastHit hit;
  ASSERT_TRUE(World(t).Raycast({0, 10, 0}, {0, -1, 0}, 20, hit, props));
  EXPECT_EQ(hit.object->Name(), "Chassis");
}

// A static 4 x 1 ledge whose top is at y = 1.5, moved through its parent "Stage" at x = 20.
fl::Json StageWithLedge() {
  return {{"name", "Stage"},
          {"position", {20, 0, 0}},
          {"children",
           {{{"name", "Ledge"},
             {"position", {0, 1, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 4}}}}}}}}};
}

TEST_F(PhysicsWorldTest, StaticColliderMovedByHandIsMetWhereItIsNow) {
  fl::SceneObject* floor = t.Build(Floor());
  fl::SceneObject* stage = t.Build(StageWithLedge());
  fl::SceneObject* crate = t.Build(Box("Crate", {0, 2, 0}));
  fl::SceneObject* onLedge = t.Build(Box("OnLedge", {20, 3, 0}));
  Steps(t, 60);
  ASSERT_NEAR(BodyOf(crate).Position().y, 0.5f, 0.03f);
  ASSERT_NEAR(BodyOf(onLedge).Position().y, 2.0f, 0.03f);

  // The floor itself moves down, the ledge through its parent: the boxes follow them down and
  // come to rest on them again, and rays find both at their new height.
  floor->GetTransform().SetPosition({0, -5, 0});
  stage->GetTransform().SetPosition({20, -3, 0});
  Steps(t, 150);
  EXPECT_NEAR(BodyOf(crate).Position().y, -4.5f, 0.05f);
  EXPECT_NEAR(BodyOf(onLedge).Position().y, -1.0f, 0.05f);
  fl::RaycastHit hit;
  ASSERT_TRUE(World(t).Raycast({-10, 10, 0}, {0, -1, 0}, 30, hit));
  EXPECT_EQ(hit.object.Get(), floor);
  EXPECT_NEAR(hit.point.y, -5.0f, 0.02f);
  ASSERT_TRUE(World(t).Raycast({21.5f, 10, 0}, {0, -1, 0}, 30, hit));
  EXPECT_EQ(hit.object->Name(), "Ledge");
  EXPECT_NEAR(hit.point.y, -1.5f, 0.02f);
}

// Rays cast one after another with no step between them: each finds the world as the scripts
// left it, also when only a parent moved, and again when nothing moved at all.
TEST_F(PhysicsWorldTest, RaysBetweenStepsSeeEveryMoveMadeSinceTheLastRay) {
  t.Build(Floor());
  fl::SceneObject* stage = t.Build(StageWithLedge());
  fl::SceneObject* crate = t.Build(Box("Crate", {5, 3, 0}));
  Steps(t, 1);
  fl::RaycastHit hit;
  const fl::Vector3 down{0, -1, 0};
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));  // nothing moved: the same answer
  EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
  stage->GetTransform().SetPosition({20, 4, 0});  // the ledge moves with its parent
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));
  EXPECT_NEAR(hit.point.y, 5.5f, 0.02f);
  crate->GetTransform().SetPosition({20, 8, 0});  // a body put in the ray's way by hand
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));
  EXPECT_EQ(hit.object.Get(), crate);
  EXPECT_NEAR(hit.point.y, 8.5f, 0.02f);
  stage->GetTransform().GetChild(0)->SetLocalPosition({0, -10, 0});
  crate->GetTransform().SetPosition({5, 3, 0});
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);  // both out of the way: the floor
}

// An onlooker's rays (the camera's) meet the world as the last step left it: what joined or was
// moved by hand since is seen only after the next step, while an ordinary ray brings it in.
TEST_F(PhysicsWorldTest, RaysAsSteppedSeeTheWorldAsTheLastStepLeftIt) {
  t.Build(Floor());
  Steps(t, 1);
  const fl::Vector3 down{0, -1, 0};
  fl::RaycastHit hit;
  fl::SceneObject* crate = t.Build(Box("Crate", {5, 3, 0}));
  ASSERT_TRUE(World(t).RaycastAsStepped({5, 10, 0}, down, 30, hit));
  EXPECT_NEAR(hit.point.y, 0, 0.02f) << "the new crate is not in the world yet";
  Steps(t, 1);
  ASSERT_TRUE(World(t).RaycastAsStepped({5, 10, 0}, down, 30, hit));
  EXPECT_EQ(hit.object.Get(), crate);
  crate->GetTransform().SetPosition({20, 8, 0});
  ASSERT_TRUE(World(t).RaycastAsStepped({20, 10, 0}, down, 30, hit));
  EXPECT_NEAR(hit.point.y, 0, 0.02f) << "moved by hand: still where the step left it";
  ASSERT_TRUE(World(t).RaycastAsStepped({5, 10, 0}, down, 30, hit));
  EXPECT_EQ(hit.object.Get(), crate);
  ASSERT_TRUE(World(t).Raycast({20, 10, 0}, down, 30, hit));
  EXPECT_EQ(hit.object.Get(), crate) << "an ordinary ray brings the move in";
  ASSERT_TRUE(World(t).RaycastAsStepped({20, 10, 0}, down, 30, hit));
  EXPECT_EQ(hit.object.Get(), crate) << "and from then on the onlooker sees it too";
}

TEST_F(PhysicsWorldTest, DisabledColliderLeavesTheWorldAndComesBack) {
  fl::SceneObject* floor = t.Build(Floor());
  fl::SceneObject* box = t.Build(Box("Box", {0, 3, 0}));
  auto* strip = floor->GetComponent<fl::Collider>();
  EXPECT_TRUE(World(t).Raycast({0, 1, 0}, {0, -1, 0}, 5));
  strip->SetEnabled(false);
  EXPECT_FALSE(World(t).Raycast({0, 1, 0}, {0, -1, 0}, 5));
  Steps(t, 50);
  EXPECT_LT(BodyOf(box).Position().y, -1.0f);  // fell through where the floor was
  strip->SetEnabled(true);
  box->GetTransform().SetPosition({0, 3, 0});
  BodyOf(box).SetVelocity({});
  Steps(t, 100);
  EXPECT_NEAR(BodyOf(box).Position().y, 0.5f, 0.03f);
}

// --- Triggers ----------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TriggerEnterReachesBothObjectsOncePerEntry) {
  t.Build(Floor());
  fl::SceneObject* gate = t.Build(
      {{"name", "Gate"},
       {"position", {0, 3, 0}},
       {"components",
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 1, 4}}}, {{"type", "TriggerLog"}}}}});
  fl::SceneObject* ball = t.Build(Wheel("Ball", {0, 6, 0}, 0.25f));
  ball->AddComponent<TriggerLog>();
  auto& gateLog = *gate->GetComponent<TriggerLog>();
  auto& ballLog = *ball->GetComponent<TriggerLog>();

  Steps(t, 100);  // falls through the gate and rests on the floor below it
  EXPECT_EQ(gateLog.entered, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballLog.entered, std::vector<std::string>{"Gate"});
  EXPECT_NEAR(BodyOf(ball).Position().y, 0.25f, 0.03f);  // a trigger does not hold anything up

  ball->GetTransform().SetPosition({0, 6, 0});
  BodyOf(ball).SetVelocity({});
  Steps(t, 100);
  EXPECT_EQ(gateLog.entered.size(), 2u);
  EXPECT_EQ(ballLog.entered.size(), 2u);

  // Resting inside a trigger is one entry, however long it stays.
  gate->GetTransform().SetPosition({0, 0, 0});
  Steps(t, 100);
  EXPECT_EQ(gateLog.entered.size(), 3u);
}

// Among props asleep on the floor, a trigger still hears each entry: put over a sleeping prop,
// taken away and put back, destroyed while overlapping and replaced by another.
TEST_F(PhysicsWorldTest, TriggersAmongSleepingPropsHearEveryEntry) {
  t.Build(Floor());
  for (int i = 0; i < 20; ++i) t.Build(Box("Crate" + std::to_string(i), {-20.0f + 2 * i, 0.6f, 0}));
  fl::SceneObject* ball = t.Build(Wheel("Ball", {30, 0.3f, 0}, 0.25f));
  Steps(t, 300);
  ASSERT_TRUE(BodyOf(ball).IsSleeping());
  auto gateJson = [](const std::string& name, float x) -> fl::Json {
    return {
        {"name", name},
        {"position", {x, 0.5, 0}},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 1}}}, {{"type", "TriggerLog"}}}}};
  };
  fl::SceneObject* gate = t.Build(gateJson("Gate", 30));
  Steps(t, 3);
  EXPECT_EQ(gate->GetComponent<TriggerLog>()->entered, std::vector<std::string>{"Ball"});

  gate->GetTransform().SetPosition({40, 0.5f, 0});
  Steps(t, 3);
  gate->GetTransform().SetPosition({30, 0.5f, 0});
  Steps(t, 3);
  EXPECT_EQ(gate->GetComponent<TriggerLog>()->entered.size(), 2u);

  t->Destroy(gate);
  Steps(t, 3);
  fl::SceneObject* second = t.Build(gateJson("Second", 30));
  Steps(t, 3);
  EXPECT_EQ(second->GetComponent<TriggerLog>()->entered, std::vector<std::string>{"Ball"});
}

TEST_F(PhysicsWorldTest, TriggersMeetTriggersButNotTheirOwnBody) {
  fl::SceneObject* rider = t.Build({{"name", "Torso"},
                                    {"position", {0, 5, 0}},
                                    {"components",
                                     {{{"type", "RigidBody"}, {"useGravity", false}},
                                      {{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 1}}}},
                                    {"children",
                                     {{{"name", "BodyTrigger"},
                                       {"components",
                                        {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.5}},
                                         {{"type", "TriggerLog"}}}}}}}});
  fl::SceneObject* checkpoint =
      t.Build({{"name", "Checkpoint"},
               {"position", {3, 5, 0}},
               {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "TriggerLog"}}}}});
  auto& riderLog = *t->Find("Torso/BodyTrigger")->GetComponent<TriggerLog>();
  Steps(t, 10);
  EXPECT_TRUE(riderLog.entered.empty());  // never its own torso
  BodyOf(rider).SetVelocity({5, 0, 0});
  Steps(t, 30);
  EXPECT_EQ(riderLog.entered, std::vector<std::string>{"Checkpoint"});
  // The checkpoint hears of the rider's trigger and of the torso itself.
  auto heard = checkpoint->GetComponent<TriggerLog>()->entered;
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"BodyTrigger", "Torso"}));
}

TEST_F(PhysicsWorldTest, TriggersObeyLayerRulesAndIgnoredPairs) {
  struct Case {
    const char* name;
    bool ignoreLayers;
    bool ignorePair;
    std::size_t expected;
  };
  for (const Case& c :
       {Case{"no rule", false, false, 1}, Case{"layers", true, false, 0}, Case{"pair", false, true, 0}}) {
    SCOPED_TRACE(c.name);
    EngineTestRuntime rt;
    rt->Registry().Register<TriggerLog>();
    fl::SceneObject* gate = rt.Build(
        {{"name", "Gate"},
         {"layer", "Props"},
         {"position", {0, 3, 0}},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 1, 4}}}, {{"type", "TriggerLog"}}}}});
    fl::SceneObject* ball = rt.Build(Wheel("Ball", {0, 5, 0}, 0.25f));
    if (c.ignoreLayers) World(rt).IgnoreLayerCollision(0, rt->NameToLayer("Props"));
    if (c.ignorePair)
      World(rt).IgnoreCollision(*gate->GetComponent<fl::Collider>(), *ball->GetComponent<fl::Collider>());
    Steps(rt, 60);
    EXPECT_EQ(gate->GetComponent<TriggerLog>()->entered.size(), c.expected);
  }
}

// --- Destruction -------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, DestroyingOrHidingInsideATriggerCallbackIsSafe) {
  t.Build(Floor());
  fl::SceneObject* gate = t.Build(
      {{"name", "Gate"},
       {"position", {0, 3, 0}},
       {"components",
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 1, 4}}}, {{"type", "TriggerLog"}}}}});
  gate->GetComponent<TriggerLog>()->destroyOther = true;
  fl::SceneObject* sw = t.Build(
      {{"name", "Switch"},
       {"position", {10, 3, 0}},
       {"components",
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 1, 4}}}, {{"type", "TriggerLog"}}}}});
  sw->GetComponent<TriggerLog>()->hideOther = true;
  for (int i = 0; i < 3; ++i) t.Build(Wheel("Ball" + std::to_string(i), {-1.0f + i, 5, 0}, 0.25f));
  fl::SceneObject* hidden = t.Build(Wheel("Hidden", {10, 5, 0}, 0.25f));
  auto* hiddenLog = hidden->AddComponent<TriggerLog>();
  Steps(t, 60);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t->FindAny("Ball" + std::to_string(i)), nullptr);
  EXPECT_EQ(gate->GetComponent<TriggerLog>()->entered.size(), 3u);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(hiddenLog->entered.empty());  // switched off before its turn came
  EXPECT_EQ(World(t).ColliderCount(), 3);   // the floor and the two triggers
  EXPECT_EQ(World(t).BodyCount(), 0);
  hidden->SetActive(true);  // back where it was, inside the switch: a new entry
  Steps(t, 2);
  EXPECT_EQ(sw->GetComponent<TriggerLog>()->entered.size(), 2u);
}

TEST_F(PhysicsWorldTest, DestroyingBodiesJointsAndObjectsMidRunLeavesNothingBehind) {
  fl::PhysicsWorld& w = World(t);
  t.Build(Floor());
  fl::Json bobNode = Pendulum({{"connectedBody", "Anchor"}});
  fl::SceneObject* rig = t.Build(
      {{"name", "Rig"}, {"children", {Box("Anchor", {0, 5, 0}, 1, {{"isKinematic", true}}), bobNode}}});
  fl::SceneObject* anchor = t->Find("Rig/Anchor");
  fl::SceneObject* bob = t->Find("Rig/Bob");
  (void)rig;
  Steps(t, 5);
  ASSERT_EQ(w.JointCount(), 1);

  // The connected body goes: the joint leaves the world for good, the bob falls.
  t->Destroy(anchor);
  Steps(t, 1);
  EXPECT_EQ(w.JointCount(), 0);
  EXPECT_FALSE(bob->GetComponent<fl::HingeJoint>()->InWorld());
  Steps(t, 100);
  EXPECT_NEAR(BodyOf(bob).Position().y, 0.25f, 0.03f);

  // A second pendulum held to the world: destroying its joint lets it fall.
  fl::SceneObject* bob2 = t.Build(Pendulum());
  bob2->SetName("Bob2");
  Steps(t, 5);
  EXPECT_EQ(w.JointCount(), 1);
  t->Destroy(bob2->GetComponent<fl::HingeJoint>());
  Steps(t, 100);
  EXPECT_EQ(w.JointCount(), 0);
  EXPECT_NEAR(BodyOf(bob2).Position().y, 0.25f, 0.03f);

  // Destroying only a body leaves its collider static; destroying objects removes it all.
  t->Destroy(&BodyOf(bob2));
  Steps(t, 1);
  EXPECT_EQ(w.BodyCount(), 1);
  EXPECT_EQ(w.ColliderCount(), 3);
  t->Destroy(bob);
  t->Destroy(bob2);
  Steps(t, 3);
  EXPECT_EQ(w.BodyCount(), 0);
  EXPECT_EQ(w.ColliderCount(), 1);
  EXPECT_EQ(w.JointCount(), 0);
  EXPECT_EQ(t->StateProviders().at("Physics")()["bodies"], 0);
}

// --- Repeatability -----------------------------------------------------------------------------

// What happens half way through a run, between two steps (nothing by default).
using HalfWay = std::function<void(EngineTestRuntime&)>;

std::uint64_t RunScene(int steps, const HalfWay& halfWay = nullptr) {
  EngineTestRuntime t;
  t.Build(
      {{"name", "Hill"},
       {"layer", "Ground"},
       {"components",
        {{{"type", "GroundStrip"}, {"points", {{-20, 6}, {-8, 1}, {0, 0}, {6, 1.5}, {12, 0}, {30, 2}}}}}}});
  const fl::Json plane = fl::Json::array({"FreezePositionZ", "FreezeRotationX", "FreezeRotationY"});
  t.Build(Wheel("Wheel", {-15, 7, 0}, 0.4f, {{"constraints", plane}, {"collisionDetection", "continuous"}}));
  for (int i = 0; i < 4; ++i)
    t.Build(Box("Crate" + std::to_string(i), {2.0f + 0.3f * i, 2.0f + 1.1f * i, 0}));
  t.Build(Pendulum({{"useLimits", true}, {"limits", {{"min", -60}, {"max", 20}}}}));
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float f) {
    hash ^= fl::BitCast<std::uint32_t>(f);
    hash *= 1099511628211ull;
  };
  if (halfWay) {
    Steps(t, steps / 2);
    halfWay(t);
    Steps(t, steps - steps / 2);
  } else {
    Steps(t, steps);
  }
  for (fl::RigidBody* rb : t->FindObjectsOfType<fl::RigidBody>()) {
    const Vector3 p = rb->Position();
    const fl::Quaternion q = rb->Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  }
  return hash;
}

TEST(PhysicsRepeatability, SameSceneGivesBitIdenticalPoses) {
  const std::uint64_t first = RunScene(3000);
  EXPECT_EQ(RunScene(3000), first);
  // Changes only when the physics set-up changes (the Bullet build, solver settings, how
  // shapes, bodies and joints are made, the order things join the world, this scene).
  EXPECT_EQ(first, 0xf9e025052b0709f5ull) << std::hex << first;
}

// Half way one crate is taken away and others are dropped in (as a respawn swaps the bike): the
// old one leaves at the end of the frame, the new ones join the world with the next step. An
// onlooker (the camera) that casts its rays and reads velocities in between must leave the run
// exactly as it would have been.
TEST(PhysicsRepeatability, AnOnlookerBetweenStepsChangesNothing) {
  auto swap = [](EngineTestRuntime& t, const std::function<void()>& look) {
    t->Destroy(t->Find("Crate1"));
    for (int i = 0; i < 3; ++i)
      t.Build(Box("Late" + std::to_string(i), {-3.0f + 0.4f * i, 4.0f + 1.2f * i, 0}));
    look();
    t.Frames(1, 0);  // the rest of the frame: no step, the taken crate goes
  };
  const std::uint64_t plain = RunScene(3000, [&](EngineTestRuntime& t) { swap(t, [] {}); });
  const std::uint64_t watched = RunScene(3000, [&](EngineTestRuntime& t) {
    swap(t, [&t] {
      fl::RaycastHit hit;
      for (float x : {-10.0f, -3.0f, 2.0f, 8.0f}) World(t).RaycastAsStepped({x, 20, 0}, {0, -1, 0}, 40, hit);
      World(t).RaycastAsStepped({-20, 3, 0}, Vector3{1, -0.1f, 0}.Normalized(), 60, hit);
      for (fl::RigidBody* rb : t->FindObjectsOfType<fl::RigidBody>()) (void)rb->VelocityAsStepped();
    });
  });
  EXPECT_EQ(watched, plain);
}

}  // namespace
}  // namespace fltest
