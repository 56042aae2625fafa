// ShockLink draws a part between two mounts on different bodies: a frame with the top mount and
// a swingarm turning about its pivot with the bottom mount. The spring, stretched between them,
// must be drawn as long as the gap at every swingarm angle (shorter as the arm rises), aimed at
// the bottom mount; the rod, not stretched, keeps its length and stands on its own mount.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "riding/ShockLink.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

struct Rig {
  TestRuntime t;
  fl::Transform* arm = nullptr;
  fl::Transform *top = nullptr, *bottom = nullptr;
  ShockLink *spring = nullptr, *rod = nullptr;

  Rig() {
    fl::SceneObject* root =
        t.Build({{"name", "Bike"},
                 {"children",
                  {{{"name", "Frame"},
                    {"position", {0, 1, 0}},
                    {"children",
                     {{{"name", "Top"}, {"position", {-0.3, 0.2, 0}}},
                      {{"name", "Spring"},
                       {"components",
                        {{{"type", "ShockLink"},
                          {"from", "../Top"},
                          {"to", "../../Arm/Bottom"},
                          {"length", 0.5},
                          {"stretch", true}}}}}}}},
                   {{"name", "Arm"},
                    {"position", {0, 0.8, 0}},
                    {"children",
                     {{{"name", "Bottom"}, {"position", {-0.2, 0, 0}}},
                      {{"name", "Rod"},
                       {"components",
                        {{{"type", "ShockLink"}, {"from", "../Bottom"}, {"to", "../../Frame/Top"}}}}}}}}}}});
    arm = root->GetTransform().Find("Arm");
    top = root->GetTransform().Find("Frame/Top");
    bottom = root->GetTransform().Find("Arm/Bottom");
    spring = root->GetTransform().Find("Frame/Spring")->Object().GetComponent<ShockLink>();
    rod = root->GetTransform().Find("Arm/Rod")->Object().GetComponent<ShockLink>();
  }
};

TEST(ShockLinkTest, TheSpringSpansTheMountsAtEverySwingarmAngle) {
  Rig rig;
  float lastSpan = 1e9f;
  // The arm turning clockwise about its pivot: the bottom mount rises toward the top one.
  for (float degrees : {8.0f, 0.0f, -10.0f, -25.0f}) {
    SCOPED_TRACE(degrees);
    rig.arm->SetRotation(fl::Quaternion::AngleAxis(degrees, fl::Vector3::Forward()));
    rig.t.Frames(1);
    const fl::Vector3 a = rig.top->Position(), b = rig.bottom->Position();
    const float gap = fl::Vector3::Distance(a, b);
    EXPECT_NEAR(rig.spring->Span(), gap, 1e-4f);
    EXPECT_LT(gap, lastSpan);  // the shock is drawn shorter as the swingarm rises
    lastSpan = gap;

    const fl::Transform& s = rig.spring->GetTransform();
    EXPECT_NEAR(s.LocalScale().y * rig.spring->length, gap, 1e-4f);
    // Its far end, one model length up its +y, lands on the bottom mount.
    const fl::Vector3 end = s.TransformPoint({0, rig.spring->length, 0});
    EXPECT_NEAR(fl::Vector3::Distance(end, b), 0, 1e-3f);
    EXPECT_NEAR(fl::Vector3::Distance(s.Position(), a), 0, 1e-4f);

    // The rod keeps its length, stands on the bottom mount and points at the top one.
    const fl::Transform& r = rig.rod->GetTransform();
    EXPECT_NEAR(r.LocalScale().y, 1, 1e-6f);
    EXPECT_NEAR(fl::Vector3::Distance(r.Position(), b), 0, 1e-4f);
    const fl::Vector3 up = r.Up(), toTop = (a - b) * (1 / gap);
    EXPECT_NEAR(fl::Vector3::Dot(up, toTop), 1, 1e-4f);
  }
}

TEST(ShockLinkTest, WithoutMountsTheObjectStaysPut) {
  TestRuntime t;
  fl::SceneObject* o = t.Build({{"name", "Loose"},
                                {"position", {1, 2, 0}},
                                {"components", {{{"type", "ShockLink"}, {"stretch", true}}}}});
  t.Frames(2);
  EXPECT_NEAR(o->GetTransform().Position().x, 1, 1e-6f);
  EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-6f);
  EXPECT_NEAR(o->GetTransform().LocalScale().y, 1, 1e-6f);
}

}  // namespace
}  // namespace fltest
