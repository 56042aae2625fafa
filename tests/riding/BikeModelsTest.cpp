// The Motorcycle template draws the bike and the rider with the asset tool's models: every
// model it names is in data/meshes and reads, the whole rig stays within its triangle budget,
// each part sits on the body that carries it (so limbs follow the ragdoll and fork legs follow
// the fork), and the shock and fork tubes follow the suspension.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "riding/ShockLink.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

const std::filesystem::path kData = FLIPLINE_SOURCE_DATA_DIR;

void Walk(fl::Transform& t, const std::function<void(fl::Transform&)>& visit) {
  visit(t);
  for (fl::Transform* c : t.Children()) Walk(*c, visit);
}

struct Bike {
  TestRuntime t;
  fl::SceneObject* root = t.Build({{"template", "Motorcycle"}, {"name", "Motorcycle"}});
  fl::Transform& Part(const std::string& path) {
    fl::Transform* p = root->GetTransform().Find(path);
    EXPECT_NE(p, nullptr) << path;
    return *p;
  }
  void PlaceLinks() {
    Walk(root->GetTransform(), [](fl::Transform& t) {
      if (auto* l = t.Object().GetComponent<ShockLink>()) l->Place();
    });
  }
};

TEST(BikeModelsTest, EveryModelIsThereAndTheRigStaysWithinItsBudget) {
  Bike bike;
  std::map<std::string, std::size_t> triangles;  // per model file
  std::size_t drawn = 0;
  int renderers = 0;
  Walk(bike.root->GetTransform(), [&](fl::Transform& t) {
    auto* r = t.Object().GetComponent<fl::MeshRenderer>();
    if (!r) return;
    ++renderers;
    EXPECT_EQ(r->shape, fl::MeshShape::Model) << t.Object().Name() << " is still a plain shape";
    if (!triangles.count(r->model)) {
      fl::Mesh mesh;
      std::string error;
      EXPECT_TRUE(fl::ModelFile::Load(kData / r->model, mesh, error)) << r->model << ": " << error;
      EXPECT_FALSE(mesh.triangles.empty()) << r->model;
      triangles[r->model] = mesh.triangles.size();
    }
    // The shadow is a mark on the ground, drawn with the ground's decals, not part of the bike.
    if (r->drawLayer == 0) drawn += triangles[r->model];
  });
  EXPECT_GE(renderers, 15);
  EXPECT_LE(drawn, 1500u) << "bike and rider together";
}

TEST(BikeModelsTest, EachPartIsDrawnOnTheBodyThatCarriesIt) {
  Bike bike;
  // Body -> the model objects that must be its own children.
  const std::vector<std::pair<std::string, std::vector<std::string>>> parts = {
      {"Chassis", {"Bodywork", "ForkTubes", "Shock", "ShockSpring"}},
      {"FrontFork", {"ForkLegs"}},
      {"RearFork", {"Swingarm", "ShockRod"}},
      {"FrontWheel", {"Tyre"}},
      {"RearWheel", {"Tyre"}},
      {"Torso", {"Jersey"}},
      {"Torso/Head", {"Helmet"}},
      {"LeftArm", {"Sleeve"}},
      {"RightArm", {"Sleeve"}},
      {"LeftLeg", {"Pants"}},
      {"RightLeg", {"Pants"}},
  };
  for (const auto& [body, children] : parts) {
    fl::Transform& b = bike.Part(body);
    for (const std::string& name : children) {
      fl::Transform* c = b.Find(name);
      ASSERT_NE(c, nullptr) << body << "/" << name;
      EXPECT_EQ(c->Parent(), &b) << name;
      EXPECT_NE(c->Object().GetComponent<fl::MeshRenderer>(), nullptr) << body << "/" << name;
    }
  }
  // The crash code and the ragdoll find the rider's bodies by these names.
  for (const char* name : {"Torso", "Torso/Head", "Chassis"})
    EXPECT_NE(bike.root->GetTransform().Find(name), nullptr) << name;
}

fl::Mesh ModelOf(fl::Transform& part) {
  fl::Mesh mesh;
  std::string error;
  const auto* r = part.Object().GetComponent<fl::MeshRenderer>();
  EXPECT_NE(r, nullptr) << part.Object().Name();
  if (r) {
    EXPECT_TRUE(fl::ModelFile::Load(kData / r->model, mesh, error)) << error;
  }
  return mesh;
}

// The models are drawn for the rig's sizes (tools/levels/make_bike.py): a tyre as big as the
// wheel's collider, limbs reaching from joint to joint, the helmet round the head.
TEST(BikeModelsTest, TheModelsFitTheBodiesTheyAreDrawnOn) {
  Bike bike;
  for (const char* wheel : {"FrontWheel", "RearWheel"}) {
    SCOPED_TRACE(wheel);
    const fl::Mesh tyre = ModelOf(bike.Part(std::string(wheel) + "/Tyre"));
    float reach = 0;
    for (const fl::MeshTriangle& t : tyre.triangles)
      for (const fl::Vector3& p : {t.a, t.b, t.c}) reach = std::max(reach, std::hypot(p.x, p.y));
    EXPECT_NEAR(reach, bike.Part(wheel).Object().GetComponent<fl::SphereCollider>()->radius, 0.005f);
  }
  for (const char* limb : {"LeftArm/Sleeve", "RightLeg/Pants"}) {
    SCOPED_TRACE(limb);
    fl::Transform& part = bike.Part(limb);
    const auto* capsule = part.Parent()->Object().GetComponent<fl::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    const float half = capsule->height / 2 - capsule->radius;  // joint to joint, halved
    float lo = 1e9f, hi = -1e9f;
    for (const fl::MeshTriangle& t : ModelOf(part).triangles)
      for (const fl::Vector3& p : {t.a, t.b, t.c}) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
      }
    EXPECT_LT(lo, -half + 0.02f);
    EXPECT_GT(hi, half - 0.02f);
  }
  const fl::Mesh helmet = ModelOf(bike.Part("Torso/Head/Helmet"));
  const float head = bike.Part("Torso/Head").Object().GetComponent<fl::SphereCollider>()->radius;
  float top = 0, back = 0;
  for (const fl::MeshTriangle& t : helmet.triangles)
    for (const fl::Vector3& p : {t.a, t.b, t.c}) {
      top = std::max(top, fl::Vector3::Dot(p, {-0.42f, 0.91f, 0}));  // up, in the leaning head's space
      back = std::min(back, fl::Vector3::Dot(p, {0.91f, 0.42f, 0}));
    }
  EXPECT_GT(top, head);
  EXPECT_LT(back, -head);
}

TEST(BikeModelsTest, TheShockAndTheForkFollowTheSuspension) {
  Bike bike;
  fl::Transform& arm = bike.Part("RearFork");
  fl::Transform& spring = bike.Part("Chassis/ShockSpring");
  fl::Transform& top = bike.Part("Chassis/ShockTop");
  fl::Transform& bottom = bike.Part("RearFork/ShockBottom");
  const fl::Vector3 pivot = arm.TransformPoint({0.305f, 0, 0});
  const fl::Quaternion rest = arm.Rotation();
  const fl::Vector3 restPos = arm.Position();

  float last = 1e9f, atRest = 0;
  // Swingarm from full droop to full compression, about its pivot on the frame.
  for (float turn : {8.0f, 0.0f, -12.0f, -25.0f}) {
    SCOPED_TRACE(turn);
    const fl::Quaternion q = fl::Quaternion::AngleAxis(turn, fl::Vector3::Forward());
    arm.SetPositionAndRotation(pivot + q * (restPos - pivot), q * rest);
    bike.PlaceLinks();
    const float gap = fl::Vector3::Distance(top.Position(), bottom.Position());
    const float drawn = spring.LocalScale().y * spring.Object().GetComponent<ShockLink>()->length;
    EXPECT_NEAR(drawn, gap, 1e-3f);
    EXPECT_LT(drawn, last);
    last = drawn;
    if (turn == 0.0f) atRest = drawn;
  }
  // Fully compressed, the spring is drawn clearly shorter than at rest.
  EXPECT_LT(last, 0.9f * atRest);

  // The lower fork legs stand on the front axle and point at the top clamp wherever the wheel is.
  fl::Transform& legs = bike.Part("FrontFork/ForkLegs");
  fl::Transform& wheel = bike.Part("FrontWheel");
  fl::Transform& clamp = bike.Part("Chassis/ForkTop");
  wheel.SetPosition(wheel.Position() + fl::Vector3{0.03f, 0.08f, 0});
  bike.PlaceLinks();
  EXPECT_NEAR(fl::Vector3::Distance(legs.Position(), wheel.Position()), 0, 1e-4f);
  const fl::Vector3 toClamp = clamp.Position() - wheel.Position();
  EXPECT_NEAR(fl::Vector3::Dot(legs.Up(), toClamp * (1 / toClamp.Magnitude())), 1, 1e-4f);
}

}  // namespace
}  // namespace fltest
