// The older level-select screen: which buttons "levelMax" opens at the start, clicks and taps
// on open, locked and "undo" buttons, the loading screen, and the escape key.

#include <gtest/gtest.h>

#include <climits>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenTexture.h"
#include "platform/store/KeyValueStore.h"
#include "screens/ScreenTestSupport.h"
#include "screens/select_level_menu.h"

namespace {

using screentest::Box;

// Sets up a level select with boxes for buttons and checks which levels it opens and what clicks,
// taps and Escape load. The constructor stores "levelMax" and builds the buttons before the menu
// component, whose start code runs in the first frame, so the tests run one frame before they look
// at locks or send input. Input is aimed by projecting a button's world position onto the screen,
// and Step() then reports the loaded scene. Open() and LoadingShown() read the result from the
// objects themselves.
struct LevelSelect {
  // Buttons "1" to "20" in a row of boxes, "undo" below them, a loading screen kept across the
  // load so the test can see whether it was shown, and the screen itself.
  explicit LevelSelect(int levelMax, bool withLoadingScreen = true, int w = 1280, int h = 720) {
    s.Screen(w, h);
    s.StartIn(21);
    // A negative value leaves the key unset, which is the state of a store that was never written.
    if (levelMax >= 0) s.t->Store().SetInt("levelMax", levelMax);
    for (int i = 1; i <= 20; ++i) s.t.Build(Box(std::to_string(i), Button(i), {0.4f, 0.4f, 0.2f}));
    s.t.Build(Box("undo", {0, -2, 0}, {1, 0.5f, 0.2f}));
    fl::SceneObject* menu = s.t.Build(
        {{"name", "LevelSelect"}, {"components", fl::Json::array({{{"type", "select_level_menu"}}})}});
    if (withLoadingScreen) {
      // Kept across the load, so the test still sees whether the tap showed it.
      loading = s.t.Build(
          {{"name", "LoadingScreen"},
           {"active", false},
           {"components", fl::Json::array({{{"type", "ScreenTexture"}, {"pixelInset", {1, 2, 3, 4}}}})}});
      s.t->DontDestroyOnLoad(loading.Get());
      // Assigned before the first frame, in which the menu stretches the loading screen.
      menu->GetComponent<select_level_menu>()->loadingScreen = loading;
    }
  }
  // Centres run from -4.75 for button 1 to 4.75 for button 20. With a spacing of 0.5 and boxes 0.4
  // wide there is a gap of 0.1, so a point hits one button at most.
  static fl::Vector3 Button(int i) { return {-4.75f + 0.5f * static_cast<float>(i - 1), 1, 0}; }
  fl::Vector2 At(int i) { return s.OnScreen(Button(i)); }
  // The renderer of a button is its lock: visible means locked, hidden means open. The collider is
  // separate, so an open button can still be hit.
  bool LockShown(int i) {
    return s.t->Find(std::to_string(i))->GetComponent<fl::MeshRenderer>()->IsVisible();
  }
  std::vector<int> Open() {
    std::vector<int> open;
    for (int i = 1; i <= 20; ++i)
      if (!LockShown(i)) open.push_back(i);
    return open;
  }
  // Also false when the test was set up without a loading screen.
  bool LoadingShown() { return loading && loading->ActiveSelf(); }

  screentest::Stage s;
  fl::Ref<fl::SceneObject> loading;
};

// Both ends are included, so Range(1, 20) has 20 entries.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(SelectLevelMenuTest, OpensTheButtonsUpToLevelMax) {
  struct Case {
    int levelMax;  // -1: never stored
    std::vector<int> open;
    int storedAfter;
  } cases[] = {
      {-1, {1}, 1},
      {0, {1}, 1},
      {3, {1, 2, 3}, 3},
      {21, Range(1, 20), 21},            // after the last level: there is no button "21"
      {INT_MAX, Range(1, 20), INT_MAX},  // a damaged store does not hang the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelMax);
    LevelSelect m(c.levelMax);
    m.s.t.Frames(1);
    EXPECT_EQ(m.Open(), c.open);
    // A missing or zero value is raised to 1 in the store, while larger values are left as they
    // are, even beyond the last level.
    EXPECT_EQ(m.s.t->Store().GetInt("levelMax"), c.storedAfter);
    EXPECT_EQ(fl::ClassOf<select_level_menu>().State()["openButtons"], fl::Json(c.open));
    if (c.levelMax <= 0) {
      EXPECT_TRUE(m.s.t->Store().HasUnsavedChanges()) << "stored, but not saved at once";
    }
  }
}

TEST(SelectLevelMenuTest, StretchesTheLoadingScreenOverTheScreen) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{720, 1280}}) {
    LevelSelect m(21, true, w, h);
    m.s.t.Frames(1);
    // The position comes from whole-number halves of the screen, for example (640, 360) for 1280 x
    // 720, and the size is the full screen.
    EXPECT_EQ(m.loading->GetComponent<fl::ScreenTexture>()->GetPixelInset(),
              (fl::Rect{static_cast<float>(w / 2), static_cast<float>(h / 2), static_cast<float>(w),
                        static_cast<float>(h)}))
        << w << "x" << h;
    // The stretching happens while the object is still hidden and must not show it.
    EXPECT_FALSE(m.LoadingShown());
  }
}

TEST(SelectLevelMenuTest, ClicksLoadOpenLevelsAndUndoWithoutTheLoadingScreen) {
  struct Case {
    const char* what;
    int levelMax;
    int button;  // 0: undo
    int loads;
  } cases[] = {
      {"an open level", 3, 3, 3},
      {"the first level of an empty store", -1, 1, 1},
      {"a locked level", -1, 2, -1},
      {"a locked level above levelMax", 3, 4, -1},
      {"undo", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSelect m(c.levelMax);
    m.s.t.Frames(1);
    // Button 0 stands for "undo", whose box is centred at (0, -2, 0).
    m.s.Click(c.button ? m.At(c.button) : m.s.OnScreen({0, -2, 0}));
    EXPECT_EQ(m.s.Step(), c.loads);
    // This holds for clicks that load a level too; the loading screen is shown for taps alone.
    EXPECT_FALSE(m.LoadingShown());
  }
}

TEST(SelectLevelMenuTest, AClickOnEmptySpaceOrWithoutTheButtonDoesNothing) {
  LevelSelect m(21);
  m.s.t.Frames(1);
  m.s.Click({5, 5});  // no collider there
  EXPECT_EQ(m.s.Step(), -1);
  // Released with a frame in between, so the hover that follows is not taken for a press.
  m.s.Release();
  m.s.t.Frames(1);
  m.s.In().QueueMouseMove(m.At(5));  // over an open level without pressing
  EXPECT_EQ(m.s.Step(), -1);
}

TEST(SelectLevelMenuTest, TapsShowTheLoadingScreenAndLoadOpenLevels) {
  struct Case {
    const char* what;
    bool loadingScreen;
    int levelMax, button, loads;
    bool shown;
  } cases[] = {
      {"open level with a loading screen", true, 3, 3, 3, true},
      {"open level without one", false, 3, 3, 3, false},
      {"locked level", true, 3, 7, -1, false},
      {"undo does not answer taps", true, 3, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSelect m(c.levelMax, c.loadingScreen);
    m.s.t.Frames(1);
    // Finger 3 is used, so the menu must not depend on the touch having number 0.
    m.s.In().QueueTouch(3, fl::TouchPhase::Began, c.button ? m.At(c.button) : m.s.OnScreen({0, -2, 0}));
    EXPECT_EQ(m.s.Step(), c.loads);
    // It is shown exactly when a level loads and a loading screen was assigned; a tap on a locked
    // level must leave it hidden.
    EXPECT_EQ(m.LoadingShown(), c.shown);
  }
}

TEST(SelectLevelMenuTest, ARestingFingerDoesNotLoadAgain) {
  LevelSelect m(3);
  m.s.t.Frames(1);
  m.s.In().QueueTouch(3, fl::TouchPhase::Moved, {5, 5});  // lands away from the buttons
  EXPECT_EQ(m.s.Step(), -1);
  // Level 2 is open here, so it is the missing Began that keeps it from loading.
  m.s.In().QueueTouch(3, fl::TouchPhase::Moved, m.At(2));  // slides onto an open level
  EXPECT_EQ(m.s.Step(), -1);
  // The finger now rests on the button. Unlike the undo button of the touch controls, this menu
  // does not answer a resting finger.
  EXPECT_EQ(m.s.Step(), -1);
}

TEST(SelectLevelMenuTest, EscapeGoesBackToTheMainMenu) {
  LevelSelect m(3);
  m.s.t.Frames(1);
  m.s.In().QueueKey(fl::KeyCode::Escape, true);
  EXPECT_EQ(m.s.Step(), 0);
}

TEST(SelectLevelMenuTest, ReadsLevelNumbersOnlyFromPlainDigits) {
  EXPECT_EQ(select_level_menu::LevelOfName("7"), 7);
  EXPECT_EQ(select_level_menu::LevelOfName("20"), 20);
  // Common conversions such as std::stoi would skip the space in " 3", accept the sign in "-3" and
  // read "3a" as 3, so the whole name has to be checked. The last entry is all digits but too
  // large for a 32-bit int.
  for (const char* bad : {"", "undo", "-3", "3a", " 3", "99999999999"})
    EXPECT_FALSE(select_level_menu::LevelOfName(bad).has_value()) << bad;
}

}  // namespace
