// The older in-game menu: the upper band of the screen (left: level select, right: next
// level), the next level after the last one, the removal of the touch controls and the
// stretched pictures, the menu buttons with their pointer enter and leave, the full-screen
// background and the newer menu holder.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/ScreenTexture.h"
#include "platform/render/Texture.h"
#include "platform/ui/WidgetPressSignal.h"
#include "screens/ScreenTestSupport.h"
#include "screens/inGameMenuButton.h"
#include "screens/inGameMenuManager.h"
#include "screens/menu_bg_resize.h"

namespace {

using screentest::Box;
using screentest::ScreenPicture;

// The steps run in a fixed order: the constructor sets the stage, Open adds the menu, then a test
// queues input and calls Step. The gap before Open lets a test add touch controls or a press
// listener that must be there when the menu starts.
struct Menu {
  // A level scene at 1280 x 720 with the menu and, when asked, a wall of collider in front of
  // the camera so clicks hit something.
  explicit Menu(int scene, bool wall = true, int w = 1280, int h = 720) {
    s.Screen(w, h);
    s.StartIn(scene);
    // The wall stands at z = 0, ten units in front of the camera that StartIn places at z = -10.
    if (wall) s.t.Build(Box("Wall", {0, 0, 0}, {100, 100, 0.2f}));
    next = s.t.Build(ScreenPicture("nextLevel", {10, 20, 30, 40}));
    // The texels do not matter: tests only ask whether a picture holds this very texture.
    first = fl::Texture::FromRgba(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
  }
  void Open() {
    menu =
        s.t.Build({{"name", "LevelFinished"},
                   {"components", fl::Json::array({{{"type", "inGameMenuManager"}}})},
                   {"children", fl::Json::array({ScreenPicture("Background", {5, 6, 7, 8}),
                                                 ScreenPicture("Title", {50, 60, 70, 80}, {0.5f, 0.5f})})}});
    // Set after Build but before the first frame, so the menu has the texture by the time it picks
    // the picture for nextLevel.
    menu->GetComponent<inGameMenuManager>()->firstLevel = first;
    s.t.Frames(1);
  }

  // Declared first so that it is destroyed last: the references and the texture below go before
  // the runtime does.
  screentest::Stage s;
  fl::Ref<fl::SceneObject> next, menu;
  fl::TexturePtr first;
};

// The expected lines all fit height / 2 - height / 12: 720 gives 360 - 60 = 300 and 1080 gives 540
// - 90 = 450. At 1000 the twelfth is 83.33 and counts as 83, so the line is 417; cutting the final
// 416.67 instead would give 416.
TEST(InGameMenuTest, TheNextLevelAfterTheLastIsTheFirst) {
  EXPECT_EQ(inGameMenuManager::NextLevelTarget(7), 8);
  EXPECT_EQ(inGameMenuManager::NextLevelTarget(19), 20);
  EXPECT_EQ(inGameMenuManager::NextLevelTarget(20), 1);
  EXPECT_EQ(inGameMenuManager::BandLine(720), 300);
  EXPECT_EQ(inGameMenuManager::BandLine(1080), 450);
  EXPECT_EQ(inGameMenuManager::BandLine(1000), 417);  // 500 - 83
}

TEST(InGameMenuTest, TapsAndClicksInTheUpperBandOf1280x720) {
  struct Case {
    fl::Vector2 at;
    // The loads value is what Step returns: the index of the loaded scene, or -1 when the press is
    // ignored.
    int scene, loads;
  } cases[] = {
      {{1000, 500}, 7, 8},   // right half: the next level
      {{200, 500}, 7, 21},   // left half: the level select
      {{1000, 200}, 7, -1},  // below the line
      {{640, 500}, 7, -1},   // on the middle
      {{1000, 300}, 7, -1},  // on the line
      {{1000, 301}, 7, 8},   // just above it
      {{1000, 500}, 20, 1},  // after the last level
  };
  // Screen y grows upwards, so the band is y above 300 at this height. Both borders are exclusive:
  // x = 640 belongs to neither half and y = 300 is still outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " in scene " +
                 std::to_string(c.scene));
    {
      Menu m(c.scene);
      m.Open();
      m.s.In().QueueTouch(0, fl::TouchPhase::Began, c.at);
      EXPECT_EQ(m.s.Step(), c.loads) << "tap";
    }
    {
      // The click gets a stage of its own, because the tap before it may already have replaced the
      // scene and the menu with it.
      Menu m(c.scene);
      m.Open();
      m.s.Click(c.at);
      EXPECT_EQ(m.s.Step(), c.loads) << "click";
    }
  }
}

// The game's click sounds for a press the menu acts on, and only for one.
TEST(InGameMenuTest, APressTheMenuAnswersClicks) {
  struct Case {
    fl::Vector2 at;
    int clicks;
  } cases[] = {{{1000, 500}, 1}, {{200, 500}, 1}, {{1000, 200}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    Menu m(7);
    int clicks = 0;
    // Counting the signals, rather than noting that one came, also catches a press that is
    // announced twice.
    m.s.t.rt().AddModule(std::make_unique<fl::WidgetPressSignal>([&clicks] { ++clicks; }));
    m.Open();
    m.s.Click(c.at);
    m.s.Step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(InGameMenuTest, AClickCountsOnlyWhenItsRayHitsACollider) {
  // The click below is at the point that loads scene 8 when the wall is there, so the absent
  // collider is the only difference.
  Menu m(7, /*wall=*/false);
  m.Open();
  m.s.Click({1000, 500});
  EXPECT_EQ(m.s.Step(), -1);
}

TEST(InGameMenuTest, OnlyATapThatBeginsCounts) {
  Menu m(7);
  m.Open();
  m.s.In().QueueTouch(0, fl::TouchPhase::Began, {1000, 200});
  EXPECT_EQ(m.s.Step(), -1);
  // The same finger slides from below the line into the band. The step after this one queues
  // nothing, so it covers a finger that simply stays there.
  m.s.In().QueueTouch(0, fl::TouchPhase::Moved, {1000, 500});
  EXPECT_EQ(m.s.Step(), -1);
  EXPECT_EQ(m.s.Step(), -1) << "resting in the band";
}

TEST(InGameMenuTest, OpeningRemovesTheTouchControlsAndStretchesTheMenu) {
  Menu m(7);
  fl::Ref<fl::SceneObject> holder = m.s.t.Build(
      {{"name", "MobileControlsManager"},
       {"children",
        fl::Json::array({ScreenPicture("undo", {1, 1, 1, 1}), ScreenPicture("esc", {1, 1, 1, 1})})}});
  // Kept as a reference taken before the menu opens, since it turns false once its object is
  // destroyed.
  fl::Ref<fl::SceneObject> undo = m.s.t->Find("undo");
  m.Open();
  EXPECT_FALSE(holder);
  EXPECT_FALSE(undo);
  // Logged compares whole lines, so the menu has to write exactly this text.
  EXPECT_TRUE(m.s.Logged("here4"));
  auto inset = [&](const char* path) {
    return m.s.t->Find(path)->GetComponent<fl::ScreenTexture>()->GetPixelInset();
  };
  // Only width and height are replaced by the screen's; x and y stay as built. Title shows that an
  // anchor of 0.5, 0.5 changes nothing about that.
  EXPECT_EQ(inset("LevelFinished/Background"), (fl::Rect{5, 6, 1280, 720}));
  EXPECT_EQ(inset("LevelFinished/Title"), (fl::Rect{50, 60, 1280, 720}));
  EXPECT_NE(m.next->GetComponent<fl::ScreenTexture>()->GetTexture(), m.first) << "not the last level";
}

TEST(InGameMenuTest, OnTheLastLevelTheNextPictureShowsTheFirstLevel) {
  Menu m(20);
  m.Open();
  EXPECT_EQ(m.next->GetComponent<fl::ScreenTexture>()->GetTexture(), m.first);
}

// The collider is 4 high and centred at y = -2, so it reaches from -4 to 0. Its top edge lies
// level with the camera, which is the middle of the view: a pointer at y = 200 is on the button
// and one at y = 600 is off it. Screen is not called here, so these points rely on the runtime's
// default view size.
struct Button {
  // A menu button whose collider fills the lower half of the view, seen from the camera.
  Button(int scene, bool restart, bool menu, bool next) {
    s.StartIn(scene);
    b = s.t.Build({{"name", "Button"},
                   {"position", {0, -2, 0}},
                   {"components", fl::Json::array({{{"type", "BoxCollider"}, {"size", {40, 4, 0.2}}},
                                                   {{"type", "inGameMenuButton"},
                                                    {"restartButton", restart},
                                                    {"menuButton", menu},
                                                    {"nextButton", next}}})}});
  }
  screentest::Stage s;
  fl::Ref<fl::SceneObject> b;
};

TEST(InGameMenuButtonTest, Fire1OverTheButtonActsOnEverySetFlag) {
  struct Case {
    bool restart, menu, next;
    int scene, loads;
  } cases[] = {
      {true, false, false, 7, 7},  {false, true, false, 7, 21}, {false, false, true, 7, 8},
      {false, false, true, 20, 1}, {true, false, true, 7, 8},  // both asked for, the next level last
  };
  for (const Case& c : cases) {
    Button t(c.scene, c.restart, c.menu, c.next);
    t.s.In().QueueMouseMove({640, 200});
    // The pointer rests on the button for a frame before the press, so that the enter has armed
    // it.
    t.s.t.Frames(1);
    EXPECT_TRUE(t.b->GetComponent<inGameMenuButton>()->ButtonActive());
    EXPECT_TRUE(t.s.Logged("Enter"));
    t.s.In().QueueMouseButton(0, true);
    // A restart of scene 7 reports 7 and not -1, because Step notices a load by the loss of its
    // marker object, not by a change of index.
    EXPECT_EQ(t.s.Step(), c.loads);
  }
}

TEST(InGameMenuButtonTest, LeavingTheButtonDisarmsIt) {
  Button t(7, true, false, false);
  t.s.In().QueueMouseMove({640, 200});
  t.s.t.Frames(1);
  t.s.In().QueueMouseMove({640, 600});  // the upper half: off the collider
  // Leaving gets a frame of its own, so the button is already disarmed when the press arrives.
  t.s.t.Frames(1);
  EXPECT_TRUE(t.s.Logged("Exit"));
  EXPECT_FALSE(t.b->GetComponent<inGameMenuButton>()->ButtonActive());
  t.s.In().QueueMouseButton(0, true);
  EXPECT_EQ(t.s.Step(), -1);
}

TEST(InGameMenuButtonTest, LeftControlIsFire1Too) {
  Button t(3, false, true, false);
  t.s.In().QueueMouseMove({640, 200});
  t.s.t.Frames(1);
  t.s.In().QueueKey(fl::KeyCode::LeftControl, true);
  EXPECT_EQ(t.s.Step(), 21);
}

TEST(MenuBgResizeTest, FitsTheScreenAndLeadsToTheLevelSelect) {
  screentest::Stage s;
  s.Screen(1920, 1080);
  s.StartIn(5);
  fl::Json bg = ScreenPicture("Background", {3, 4, 5, 6});
  // The collider gives the pointer something to enter; the screen picture alone is not what the
  // test relies on for buttonActive.
  bg["components"].push_back({{"type", "BoxCollider"}, {"size", {100, 100, 0.2}}});
  bg["components"].push_back({{"type", "menu_bg_resize"}});
  fl::SceneObject* o = s.t.Build(bg);
  s.In().QueueMouseMove({900, 500});
  s.t.Frames(1);
  EXPECT_EQ(o->GetComponent<fl::ScreenTexture>()->GetPixelInset(), (fl::Rect{3, 4, 1920, 1080}));
  EXPECT_TRUE(o->GetComponent<menu_bg_resize>()->buttonActive);
  s.In().QueueMouseButton(0, true);
  EXPECT_EQ(s.Step(), 21);
}

TEST(MenuBgResizeTest, EscapeQuitsWhereverThePointerIs) {
  screentest::Stage s;
  s.StartIn(5);
  // Built without a picture or a collider, so the component must run without either and Escape
  // cannot depend on hovering.
  s.t.Build({{"name", "Background"}, {"components", fl::Json::array({{{"type", "menu_bg_resize"}}})}});
  s.In().QueueMouseMove({900, 500});  // nothing under it
  s.t.Frames(1);
  // Checked before the key goes down, so the quit seen afterwards comes from Escape.
  EXPECT_FALSE(s.t->QuitRequested());
  s.In().QueueKey(fl::KeyCode::Escape, true);
  s.t.Frames(1);
  EXPECT_TRUE(s.t->QuitRequested());
}

TEST(InGameMenuManagerNewTest, ShowsTheLevelSelectAndRestartsOrMovesOn) {
  screentest::Stage s;
  s.StartIn(20);
  fl::SceneObject* holder = s.t.Build(
      {{"name", "Holder"},
       {"components", fl::Json::array({{{"type", "inGameMenuManagerNew"}, {"LevelSelect", "Select"}}})},
       {"children", fl::Json::array({{{"name", "Select"}, {"active", false}}})}});
  // The component is reached by its registered name and its methods by text, so renaming either
  // one fails here at run time, not when compiling.
  fl::Component* c = holder->FindComponent<fl::Component>("inGameMenuManagerNew");
  ASSERT_NE(c, nullptr);
  s.t->CallByName(*c, "LoadLevelSelectScreen");
  // Select was built inactive; finding it by path is taken as the sign that it was shown.
  EXPECT_TRUE(s.t->Find("Holder/Select"));
  s.t->CallByName(*c, "LoadNextLevel");
  EXPECT_EQ(s.Step(), 1);
  // This load goes round Step and leaves its marker lost, so a Step after it would report a load
  // even if Restart did nothing. The checks below therefore look for Holder instead.
  s.t->LoadSceneNow(6);
  // The first holder went away with its scene, so the pointer is given a new one before it is used
  // again.
  holder =
      s.t.Build({{"name", "Holder"}, {"components", fl::Json::array({{{"type", "inGameMenuManagerNew"}}})}});
  s.t->CallByName(*holder->FindComponent<fl::Component>("inGameMenuManagerNew"), "Restart");
  s.t.Frames(1);
  // Holder was added at run time and is not part of the scene's data, so a reload drops it. The
  // index alone would be 6 with or without a restart.
  EXPECT_EQ(s.t->Find("Holder"), nullptr) << "the level was loaded again";
  EXPECT_EQ(s.t->ActiveSceneIndex(), 6);
}

}  // namespace
