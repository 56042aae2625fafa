// World poses through chains of parents: kept between changes, and never stale after one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Transform.h"
#include "support/EngineTestRuntime.h"

namespace {

// The world pose worked out here from the local values alone, parent by parent.
struct Pose {
  fl::Vector3 position;
  fl::Quaternion rotation;
  fl::Vector3 scale{1, 1, 1};
};

// Recurses up to the root, whose local values are its world values, then applies one level at each
// return. As built, A is at (1, 2, 0), so B comes to (1, 3, 0) and C to (3, 3, 0). It reads local
// values alone, so a stale world pose cannot leak into the expected one.
Pose Composed(const fl::Transform& t) {
  if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  const Pose p = Composed(*t.Parent());
  // The order matters: the parent's scale stretches the local offset first, then its rotation
  // turns it, then its position shifts it. Scales multiply axis by axis and ignore rotation, which
  // is what LossyScale is compared with.
  return {p.position + p.rotation * fl::Vector3::Scale(p.scale, t.LocalPosition()),
          p.rotation * t.LocalRotation(), fl::Vector3::Scale(p.scale, t.LocalScale())};
}

void ExpectWorldPose(const fl::Transform& t) {
  const Pose want = Composed(t);
  EXPECT_NEAR(fl::Vector3::Distance(t.Position(), want.position), 0, 1e-5f);
  EXPECT_NEAR(fl::Vector3::Distance(t.LossyScale(), want.scale), 0, 1e-5f);
  // Three different non-zero components, so a swapped axis or a wrong turn moves the result.
  // Rotations are compared by where they send this point, because a quaternion and its negative
  // are the same rotation.
  const fl::Vector3 probe{0.3f, -1.2f, 2.0f};
  EXPECT_NEAR(fl::Vector3::Distance(t.Rotation() * probe, want.rotation * probe), 0, 1e-5f);
  EXPECT_NEAR(fl::Vector3::Distance(t.TransformPoint(probe),
                                    want.position + want.rotation * fl::Vector3::Scale(want.scale, probe)),
              0, 1e-4f);
  EXPECT_NEAR(fl::Vector3::Distance(t.InverseTransformPoint(t.TransformPoint(probe)), probe), 0, 1e-4f);
}

TEST(TransformTest, WorldPosesFollowEveryChangeAnywhereUpTheChain) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* a = t.Build({{"name", "A"},
                                {"position", {1, 2, 0}},
                                {"children",
                                 {{{"name", "B"},
                                   {"position", {0, 1, 0}},
                                   {"children", {{{"name", "C"}, {"position", {2, 0, 0}}}}}}}}});
  fl::SceneObject* d = t.Build({{"name", "D"}, {"position", {-5, 0, 3}}});
  fl::Transform& ta = a->GetTransform();
  fl::Transform& tb = *ta.Find("B");
  fl::Transform& tc = *ta.Find("B/C");
  fl::Transform& td = d->GetTransform();

  struct Step {
    std::string what;
    std::function<void()> change;
  };
  // The steps share one tree and build on each other: D turns only after C has moved under it, so
  // C has to follow its new parent.
  const Step steps[] = {
      {"as built", [] {}},
      {"the top moves",
       [&] {
         // Only A is touched, yet B must come to (4, 0, 2) and C to (6, 0, 2).
         ta.SetPosition({4, -1, 2});
       }},
      {"the middle turns",
       [&] {
         tb.SetLocalRotation(fl::Quaternion::AngleAxis(30, {0, 0, 1}));
       }},
      {"the top grows",
       [&] {
         ta.SetLocalScale({2, 3, 1});
       }},
      {"the leaf moves in the world",
       [&] {
         tc.SetPosition({0, 0, 0});
       }},
      {"the leaf turns in the world",
       [&] {
         tc.SetRotation(fl::Quaternion::AngleAxis(-50, {0, 0, 1}));
       }},
      {"the leaf changes parent, keeping its place", [&] { tc.SetParent(&td, true); }},
      {"the new parent turns",
       [&] {
         td.SetLocalRotation(fl::Quaternion::AngleAxis(90, {0, 1, 0}));
       }},
      {"the leaf changes parent as it stands", [&] { tc.SetParent(&tb, false); }},
      {"the leaf leaves every parent", [&] { tc.SetParent(nullptr, true); }},
      {"and goes back", [&] { tc.SetParent(&tb, true); }},
      {"the middle moves and turns at once",
       [&] {
         tb.SetPositionAndRotation({7, 7, 0}, fl::Quaternion::AngleAxis(10, {0, 0, 1}));
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Without this first look a pose could be worked out fresh after the change, and a missed
    // update would go unseen.
    for (const fl::Transform* x : {&ta, &tb, &tc, &td}) ExpectWorldPose(*x);  // every pose kept now
    s.change();
    for (const fl::Transform* x : {&ta, &tb, &tc, &td}) ExpectWorldPose(*x);
  }
}

}  // namespace
