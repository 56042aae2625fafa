// Fading groups of widgets: a group that fades in each time it is shown, groups inside groups,
// and the display drawing the widgets below a group with the group's opacity.

#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "platform/ui/UIFadeGroup.h"
#include "platform/ui/UITexture.h"
#include "support/EngineTestRuntime.h"

namespace {

// A screen with a fading group over a white panel that fills the picture.
fl::Json Screen(float fadeInSeconds) {
  return {
      {"name", "Screen"},
      {"components",
       {{{"type", "UICanvas"}, {"referenceResolution", {160, 90}}},
        {{"type", "UIFadeGroup"}, {"fadeInSeconds", fadeInSeconds}}}},
      {"children",
       {{{"name", "Panel"},
         {"components", {{{"type", "UITexture"}, {"tint", {255, 255, 255, 255}}, {"size", {160, 90}}}}}}}}};
}

TEST(UIFadeGroupTest, FadesInOverItsSecondsEachTimeItIsShown) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* screen = t.Build(Screen(1.0f));
  auto* group = screen->GetComponent<fl::UIFadeGroup>();
  const fl::Transform& panel = t->FindAny("Screen/Panel")->GetTransform();
  struct Step {
    double seconds;  // game time since shown
    float alpha;
  };
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first time" : "shown again");
    EXPECT_FLOAT_EQ(fl::UIFadeGroup::AlphaAt(panel), 0) << "clear when it comes up";
    double done = 0;
    for (const Step& s :
         {Step{0.25, 0.25f}, Step{0.5, 0.5f}, Step{0.9, 0.9f}, Step{1.0, 1.0f}, Step{3.0, 1.0f}}) {
      t.Seconds(s.seconds - done);
      done = s.seconds;
      EXPECT_NEAR(group->alpha, s.alpha, 0.02f) << s.seconds << " s";
      EXPECT_NEAR(fl::UIFadeGroup::AlphaAt(panel), s.alpha, 0.02f);
    }
    screen->SetActive(false);
    screen->SetActive(true);
  }
}

TEST(UIFadeGroupTest, GroupsMultiplyAndADisabledOneCountsForNothing) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* outer = t.Build({{"name", "Outer"},
                                    {"components", {{{"type", "UIFadeGroup"}, {"alpha", 0.5}}}},
                                    {"children",
                                     {{{"name", "Inner"},
                                       {"components", {{{"type", "UIFadeGroup"}, {"alpha", 0.4}}}},
                                       {"children", {{{"name", "Leaf"}}}}}}}});
  const fl::Transform& leaf = t->FindAny("Outer/Inner/Leaf")->GetTransform();
  EXPECT_FLOAT_EQ(fl::UIFadeGroup::AlphaAt(leaf), 0.2f);
  EXPECT_FLOAT_EQ(fl::UIFadeGroup::AlphaAt(outer->GetTransform()), 0.5f);
  outer->GetComponent<fl::UIFadeGroup>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(fl::UIFadeGroup::AlphaAt(leaf), 0.4f);
  t.Frames(30);
  EXPECT_FLOAT_EQ(fl::UIFadeGroup::AlphaAt(leaf), 0.4f) << "without a fade-in the alpha stays as set";
}

TEST(UIFadeGroupTest, TheDisplayDrawsTheWidgetsWithTheGroupsOpacity) {
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 160, .height = 90});
  ASSERT_TRUE(d.CanDraw());
  t.Build(Screen(1.0f));
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // White over the black of a scene without a camera: the red level follows the opacity.
  auto red = [&] {
    EXPECT_TRUE(d.Capture(px, w, h));
    return static_cast<int>(px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4]);
  };
  t.Frames(1);
  EXPECT_LE(red(), 12) << "hardly there at first";
  t.Seconds(0.5);
  EXPECT_NEAR(red(), 128, 12);
  t.Seconds(1.0);
  EXPECT_EQ(red(), 255);
}

}  // namespace
