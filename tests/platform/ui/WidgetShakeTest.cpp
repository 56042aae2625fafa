// The shake of a group of widgets: all of them move sideways together, less and less, and are
// back in their places when it ends, is stopped, or starts over.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/WidgetShake.h"
#include "support/EngineTestRuntime.h"

namespace {

class WidgetShakeTest : public ::testing::Test {
 protected:
  WidgetShakeTest() {
    button = t.Build(
        {{"name", "Button"},
         {"components", {{{"type", "UITexture"}, {"offset", {100, 40}}, {"portraitOffset", {-20, 300}}}}},
         {"children",
          {{{"name", "Label"}, {"components", {{{"type", "UILabel"}, {"offset", {100, 48}}}}}},
           {{"name", "Lock"}, {"components", {{{"type", "UITexture"}, {"offset", {138, 6}}}}}}}}});
    // Not part of the button: never moves.
    other = t.Build({{"name", "Other"}, {"components", {{{"type", "UITexture"}, {"offset", {0, 0}}}}}});
  }
  fl::Vector2 At(const char* path) { return t->FindAny(path)->GetComponent<fl::UIWidget>()->offset; }
  fl::Vector2 Portrait(const char* path) {
    return t->FindAny(path)->GetComponent<fl::UIWidget>()->portraitOffset;
  }
  void ExpectHome() {
    EXPECT_EQ(Portrait("Button"), (fl::Vector2{-20, 300}));
    EXPECT_EQ(At("Button"), (fl::Vector2{100, 40}));
    EXPECT_EQ(At("Button/Label"), (fl::Vector2{100, 48}));
    EXPECT_EQ(At("Button/Lock"), (fl::Vector2{138, 6}));
  }
  fltest::EngineTestRuntime t;
  fl::SceneObject* button = nullptr;
  fl::SceneObject* other = nullptr;
  fl::WidgetShake shake;
};

TEST_F(WidgetShakeTest, TheWidgetsMoveTogetherAndComeBack) {
  shake.Start(*button);
  EXPECT_TRUE(shake.Shaking());
  float widest = 0;
  int sideChanges = 0;
  float last = 0;
  for (float elapsed = 0; elapsed < shake.seconds - 0.02f; elapsed += 1.0f / 60) {
    shake.Step(1.0f / 60);
    const float dx = At("Button").x - 100;
    EXPECT_NEAR(At("Button/Label").x - 100, dx, 1e-3f);
    EXPECT_NEAR(At("Button/Lock").x - 138, dx, 1e-3f);
    // An upright screen places the button from its portrait offset: that one shakes too.
    EXPECT_NEAR(Portrait("Button").x + 20, dx, 1e-3f);
    EXPECT_FLOAT_EQ(At("Button").y, 40) << "sideways only";
    EXPECT_LE(std::fabs(dx), shake.amplitude);
    if (dx * last < 0) ++sideChanges;
    if (dx != 0) last = dx;
    widest = std::max(widest, std::fabs(dx));
  }
  EXPECT_GT(widest, shake.amplitude / 2);
  EXPECT_GE(sideChanges, 3) << "left and right, more than once";
  EXPECT_EQ(At("Other"), (fl::Vector2{0, 0}));
  shake.Step(0.1f);
  EXPECT_FALSE(shake.Shaking());
  ExpectHome();
}

TEST_F(WidgetShakeTest, StoppingOrStartingOverPutsThemBackFirst) {
  shake.Start(*button);
  shake.Step(0.02f);
  ASSERT_NE(At("Button").x, 100);
  shake.Stop();
  ExpectHome();
  // Pressed again and again mid-shake: the places never drift.
  for (int i = 0; i < 5; ++i) {
    shake.Start(*button);
    shake.Step(0.03f);
  }
  shake.Step(1.0f);
  ExpectHome();
  // A widget destroyed mid-shake is left alone.
  shake.Start(*button);
  shake.Step(0.02f);
  t->Destroy(t->FindAny("Button/Lock"));
  t.Frames(1);
  shake.Step(1.0f);
  EXPECT_EQ(At("Button"), (fl::Vector2{100, 40}));
}

}  // namespace
