// The older touch layout: the 1024 x 768 reference scaled to real screens, written member by
// member into the controls' insets, and the undo and escape buttons answering touches by phase
// for the whole level.

#include <gtest/gtest.h>

#include "platform/render/ScreenTexture.h"
#include "screens/ScreenTestSupport.h"
#include "screens/mobileControls.h"

namespace {

using screentest::ScreenPicture;

// Checks where the touch layout puts the controls and how its undo and escape buttons react.
// Build() creates the pictures under the names the layout helper searches for, then the helper
// itself, and the next frame does the layout. Touches go through Touch() and take effect in the
// following Step(), which tells whether a scene was loaded. Build() has to come before either, as
// it sets up the screen and the scene.
struct Controls {
  // The seven controls with a designer inset that the layout must overwrite (except the
  // escape button's x), anchored at the lower-left corner, and the layout helper.
  void Build(int width, int height, int scene = 4) {
    s.Screen(width, height);
    s.StartIn(scene);
    for (const char* name : {"brake", "throttle", "left", "right", "undo", "ollie"})
      s.t.Build(ScreenPicture(name, {1, 2, 3, 4}));
    // The x of 42 is unlike the other controls' so that the test can tell it was kept, while y,
    // width and height are overwritten.
    s.t.Build(ScreenPicture("esc", {42, 2, 3, 4}));
    manager = s.t.Build(
        {{"name", "MobileControlsManager"}, {"components", fl::Json::array({{{"type", "mobileControls"}}})}});
  }
  fl::Rect Inset(const char* name) {
    return s.t->Find(name)->GetComponent<fl::ScreenTexture>()->GetPixelInset();
  }
  // The finger number is the same in all calls, so a Began followed by a Moved is one finger
  // sliding.
  void Touch(fl::TouchPhase phase, fl::Vector2 at) { s.In().QueueTouch(1, phase, at); }

  screentest::Stage s;
  fl::Ref<fl::SceneObject> manager;
};

// Inheriting from Controls lets a test call Build() and Inset() directly. Tests that loop over
// cases make their own Controls instead, because one stage holds one layout.
class MobileControlsTest : public ::testing::Test, protected Controls {};

TEST_F(MobileControlsTest, ScalesTheReferenceLayoutToEveryScreen) {
  struct Case {
    int w, h;
    // The axes scale differently. At 1280 x 720, left, right and jump take both sides from the
    // width (120 x 1.25 = 150), undo and escape take both from the height (95 x 0.9375, cut to
    // 89), and the throttle takes its width from one and its height from the other (137 by 112).
    fl::Rect throttle, brake, left, right, jump, undo, esc;
  } cases[] = {
      // The reference screen gives the reference values, except the throttle's y (20 x 768 /
      // 1024) and the float positions, which truncate.
      {1024,
       768,
       {878, 15, 110, 120},
       {878, 150, 110, 120},
       {15, 22, 120, 120},
       {170, 22, 120, 120},
       {90, 150, 120, 120},
       {908, 670, 95, 95},
       {42, 670, 95, 95}},
      {1280,
       720,
       {1098, 14, 137, 112},
       {1098, 140, 137, 112},
       {18, 20, 150, 150},
       {212, 20, 150, 150},
       {112, 140, 150, 150},
       {1135, 628, 89, 89},
       {42, 628, 89, 89}},
      {1920,
       1080,
       {1647, 21, 206, 168},
       {1647, 210, 206, 168},
       {28, 30, 225, 225},
       {318, 30, 225, 225},
       {168, 210, 225, 225},
       {1703, 943, 133, 133},
       {42, 943, 133, 133}},
      // Portrait: the same formulas, no swap of axes.
      {720,
       1280,
       {617, 25, 77, 200},
       {617, 250, 77, 200},
       {10, 36, 84, 84},
       {119, 36, 84, 84},
       {63, 250, 84, 84},
       {638, 1118, 158, 158},
       {42, 1118, 158, 158}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Controls fresh;
    fresh.Build(c.w, c.h);
    fresh.s.t.Frames(1);
    EXPECT_EQ(fresh.Inset("throttle"), c.throttle);
    EXPECT_EQ(fresh.Inset("brake"), c.brake);
    EXPECT_EQ(fresh.Inset("left"), c.left);
    EXPECT_EQ(fresh.Inset("right"), c.right);
    EXPECT_EQ(fresh.Inset("ollie"), c.jump);
    EXPECT_EQ(fresh.Inset("undo"), c.undo);
    EXPECT_EQ(fresh.Inset("esc"), c.esc) << "the escape button keeps its designed x";
  }
}

TEST_F(MobileControlsTest, KeepsTheAnchorsAndReportsTheLayoutInTheDump) {
  s.Screen(1280, 720);
  s.StartIn(2);
  // Undo is the only control in this scene, so the layout must also cope with the others being
  // absent.
  fl::SceneObject* undo = s.t.Build(ScreenPicture("undo", {0, 0, 1, 1}, {0.25f, 0.5f}));
  s.t.Build({{"name", "Holder"}, {"components", fl::Json::array({{{"type", "mobileControls"}}})}});
  s.t.Frames(1);
  auto* e = undo->GetComponent<fl::ScreenTexture>();
  EXPECT_EQ(e->anchor, (fl::Vector2{0.25f, 0.5f}));
  EXPECT_EQ(e->GetPixelInset(), (fl::Rect{1135, 628, 89, 89}));
  fl::Json state = fl::ClassOf<mobileControls>().State();
  EXPECT_EQ(state["laidOut"], true);
  EXPECT_EQ(state["layout"]["ratioUndoYPos"], 628);
  // The dump holds the computed values even for controls the scene does not have, such as brake
  // and throttle here.
  EXPECT_EQ(state["layout"]["rationXposBracke"], 1098);
  EXPECT_EQ(state["layout"]["ratioYPosThrottle"], 14);
}

TEST_F(MobileControlsTest, FindsTheRiderControllerOfTheBike) {
  Build(1024, 768);
  // Added after the helper but before the first frame, which is when the helper searches for it.
  fl::SceneObject* moto = s.t.Build(
      {{"name", "Motorcycle"}, {"components", fl::Json::array({{{"type", "Motorcycle_Controller"}}})}});
  s.t.Frames(1);
  // The reference is to the object that carries the controller, not to the controller component.
  EXPECT_EQ(manager->GetComponent<mobileControls>()->csScript.Get(), moto);
}

TEST_F(MobileControlsTest, UndoAndEscapeAnswerTouchesThatBeginOrRestOnThem) {
  // At 1024 x 768: undo at (908, 670) and escape at (42, 670), both 95 wide.
  const fl::Vector2 onUndo{950, 700}, onEsc{80, 700}, elsewhere{500, 400};
  struct Case {
    const char* what;
    std::vector<std::pair<fl::TouchPhase, fl::Vector2>> frames;  // one event a frame; the last decides
    int loads;
  } cases[] = {
      {"began on undo restarts the level", {{fl::TouchPhase::Began, onUndo}}, 4},
      {"began on escape goes to the first scene", {{fl::TouchPhase::Began, onEsc}}, 0},
      {"began elsewhere", {{fl::TouchPhase::Began, elsewhere}}, -1},
      {"slid onto undo", {{fl::TouchPhase::Began, elsewhere}, {fl::TouchPhase::Moved, onUndo}}, -1},
      {"ended on undo", {{fl::TouchPhase::Began, elsewhere}, {fl::TouchPhase::Ended, onUndo}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Controls fresh;
    fresh.Build(1024, 768);
    int loaded = -1;
    for (const auto& [phase, at] : c.frames) {
      fresh.Touch(phase, at);
      loaded = fresh.s.Step();
      // Comparing addresses finds the last entry, which works because the loop binds by reference.
      // The earlier frames must not load anything, or the final result would mean nothing.
      if (&at != &c.frames.back().second) {
        ASSERT_EQ(loaded, -1);
      }
    }
    EXPECT_EQ(loaded, c.loads);
  }
}

TEST_F(MobileControlsTest, AFingerThatSlidOntoUndoRestartsOnceItRests) {
  Build(1024, 768);
  Touch(fl::TouchPhase::Began, {500, 400});
  ASSERT_EQ(s.Step(), -1);
  Touch(fl::TouchPhase::Moved, {950, 700});
  ASSERT_EQ(s.Step(), -1);
  // Nothing is queued here, so the finger turns from moving to stationary, and the buttons answer
  // that phase as well as Began.
  EXPECT_EQ(s.Step(), 4) << "stationary on undo";
}

TEST_F(MobileControlsTest, UndoAndEscapeStillAnswerLongAfterTheLayout) {
  Build(1280, 720, 9);
  // The layout is done in the first frame; the many frames after it show that the holder neither
  // goes away nor shifts the controls.
  s.t.Frames(120);
  ASSERT_TRUE(manager) << "the holder stays for the whole level";
  EXPECT_EQ(Inset("undo"), (fl::Rect{1135, 628, 89, 89})) << "laid out once, not again";
  // Inside the laid-out undo button, which covers x 1135 to 1224 and y 628 to 717.
  Touch(fl::TouchPhase::Began, {1150, 650});
  EXPECT_EQ(s.Step(), 9);
}

}  // namespace
