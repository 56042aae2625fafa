// The scenes of the older screens as the game ships them: the level select (scene 21) and the
// level scenes (scene n is level n) with their touch controls, caption and in-game menus.

#include <gtest/gtest.h>

#include "flow/MenuManager.h"
#include "platform/core/BuildList.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/store/KeyValueStore.h"
#include "screens/mobileControls.h"
#include "screens/select_level_menu.h"
#include "support/TestRuntime.h"

namespace {

// Runs the shipped scene files headlessly and checks what a player would see and trigger in them.
// The constructor swaps the runtime's build list for one in which scene n is level n, Start()
// loads a scene, runs a frame and leaves a marker object in it, and the tests then queue input and
// call Step(). Step() runs one frame and takes the loss of the marker as proof of a load, so input
// has to be queued before it. Start() must come first, because the marker and the looked-up
// objects exist only after it.
struct Game {
  // The shipped data with a build list of the older screens only; scene 0 stands in for the
  // main menu with the level select itself.
  Game(int w, int h) {
    fl::BuildList list = t->Build();
    fl::BuildList scenes;
    // The layer names are carried over from the shipped list, so the new list differs from it in
    // its scenes alone.
    for (int i = 0; i < 32; ++i) scenes.SetLayerName(i, list.Layers()[static_cast<std::size_t>(i)]);
    scenes.Add({"MainStandIn", "scenes/ClassicLevelSelect.json"});
    // The order of the Add calls gives the scene index: one entry stands before the levels, so
    // ClassicLevel7 gets index 7 and the level select added last gets 21.
    for (int n = 1; n <= 20; ++n)
      scenes.Add({"ClassicLevel" + std::to_string(n), "scenes/ClassicLevel" + std::to_string(n) + ".json"});
    scenes.Add({"ClassicLevelSelect", "scenes/ClassicLevelSelect.json"});
    t->Build() = scenes;
    fl::AddDisplayModule(t.rt(), {.headless = true, .width = w, .height = h});
  }
  void Start(int scene) {
    t->LoadSceneNow(scene);
    // The scene gets a frame before the test goes on, so its start code has already set up layout,
    // caption and buttons when Start() returns.
    t.Frames(1);
    Mark();
  }
  // The scene the frame loaded, or -1.
  int Step() {
    t.Frames(1);
    // A live marker means the scene was not replaced. This also catches a restart, where the
    // active index is the same before and after.
    if (marker_) return -1;
    Mark();
    return t->ActiveSceneIndex();
  }
  fl::Vector2 OnScreen(const std::string& name) {
    fl::Vector3 p = fl::Camera::Main(t.rt())->WorldToScreenPoint(t->Find(name)->GetTransform().Position());
    return {p.x, p.y};
  }
  fl::ScreenTexture* Element(const std::string& path) {
    return t->FindAny(path)->GetComponent<fl::ScreenTexture>();
  }

  fltest::TestRuntime t;

 private:
  void Mark() { marker_ = t.Build({{"name", "Marker"}}); }
  fl::Ref<fl::SceneObject> marker_;
};

TEST(ClassicScenesTest, TheLevelSelectOpensLevelsAndLoadsThem) {
  Game g(1280, 720);
  // Stored before Start(), because the menu reads the value when the scene starts.
  g.t->Store().SetInt("levelMax", 3);
  g.Start(21);
  fl::Json state = fl::ClassOf<select_level_menu>().State();
  EXPECT_EQ(state["openButtons"], fl::Json::array({1, 2, 3}));
  // The position is half the screen (1280 / 2, 720 / 2) while the size is the full screen.
  EXPECT_EQ(g.Element("LoadingScreen")->GetPixelInset(), (fl::Rect{640, 360, 1280, 720}));

  g.t->GetInput().QueueMouseMove(g.OnScreen("4"));
  g.t->GetInput().QueueMouseButton(0, true);
  EXPECT_EQ(g.Step(), -1) << "level 4 is locked";
  // The release gets a frame of its own, so the tap below does not meet a mouse button that is
  // still held.
  g.t->GetInput().QueueMouseButton(0, false);
  g.t.Frames(1);

  // A tap on an open level shows the loading screen (kept here to look at it) and loads it.
  fl::SceneObject* loading = g.t->FindAny("LoadingScreen");
  // Without this the load would destroy the object, and the plain pointer could not be read
  // afterwards.
  g.t->DontDestroyOnLoad(loading);
  g.t->GetInput().QueueTouch(0, fl::TouchPhase::Began, g.OnScreen("2"));
  EXPECT_EQ(g.Step(), 2);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_EQ(g.t->Find("LevelCaption")->GetComponent<fl::ScreenText>()->Text(), "LEVEL 2");
}

// Each button of the level select shows its level's picture over its upper part, inside the
// button, dark and under the lock while the level is locked.
TEST(ClassicScenesTest, TheLevelSelectButtonsShowTheirLevelsPictures) {
  Game g(1280, 720);
  g.t->Store().SetInt("levelMax", 3);
  g.Start(21);
  g.t.Frames(1);
  for (int level : {1, 3, 4, 20}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string name = std::to_string(level);
    fl::ScreenTexture* picture = g.Element(name + "/Picture");
    ASSERT_TRUE(picture->texture);
    EXPECT_EQ(picture->texture->Width(), 192);
    const bool open = level <= 3;
    EXPECT_EQ(picture->color == (fl::Color{1, 1, 1, 1}), open);
    EXPECT_EQ(g.t->FindAny(name + "/Picture/Lock")->ActiveSelf(), !open);
    // Over the button: centred across it, above its middle, well inside its 1.3 m plate.
    const fl::Rect r = picture->ScreenRect();
    const fl::Vector2 centre = g.OnScreen(name);
    EXPECT_NEAR(r.x + r.width / 2, centre.x, 1.0f);
    EXPECT_GT(r.y + r.height / 2, centre.y);
    EXPECT_NEAR(r.width / r.height, 16.0f / 9.0f, 0.05f);
    EXPECT_GT(r.width, 60);
    EXPECT_LT(r.width, 160);
  }
}

TEST(ClassicScenesTest, TheLevelSelectBackButtonAndEscapeLeadToTheFirstScene) {
  for (bool escape : {false, true}) {
    // Each way out needs its own game, since the first one already leaves the level select.
    Game g(1280, 720);
    g.Start(21);
    if (escape) {
      g.t->GetInput().QueueKey(fl::KeyCode::Escape, true);
    } else {
      g.t->GetInput().QueueMouseMove(g.OnScreen("undo"));
      g.t->GetInput().QueueMouseButton(0, true);
    }
    EXPECT_EQ(g.Step(), 0) << (escape ? "escape" : "back button");
  }
}

TEST(ClassicScenesTest, ALevelLaysOutItsOwnControlsAndShowsItsCaption) {
  Game g(1280, 720);
  g.Start(7);
  auto* controls = g.t->Find("MobileControlsManager")->GetComponent<mobileControls>();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->bracke->Path(), "MobileControlsManager/brake") << "not the level kit's own brake";
  // The 1024 x 768 reference scaled to this screen: x is 908 x 1280 / 1024 = 1135, and the side is
  // 95 x 720 / 768 = 89.06, cut to 89.
  EXPECT_EQ(g.Element("MobileControlsManager/undo")->GetPixelInset(), (fl::Rect{1135, 628, 89, 89}));
  EXPECT_EQ(g.Element("MobileControlsManager/throttle")->GetPixelInset(), (fl::Rect{1098, 14, 137, 112}));
  EXPECT_NE(controls->csScript.Get(), nullptr) << "the bike of the level template";
  EXPECT_EQ(g.t->Find("LevelCaption")->GetComponent<fl::ScreenText>()->Text(), "LEVEL 7");
  EXPECT_EQ(g.Element("LevelCaption")->GetTexture(), nullptr) << "no tutorial after the first level";
  ASSERT_NE(MenuManager::Instance.Get(), nullptr);
  EXPECT_EQ(MenuManager::Instance->_LevelNumber, 7);
}

TEST(ClassicScenesTest, TheFirstLevelShowsTheTutorial) {
  for (bool touch : {false, true}) {
    Game g(1280, 720);
    // Set before Start(), whose single frame already chooses the picture that is checked below.
    g.t->GetInput().SetTouchSupported(touch);
    g.Start(1);
    const fl::TexturePtr& shown = g.Element("LevelCaption")->GetTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), touch ? "textures/tutorial_1_touch.png" : "textures/tutorial_1.png");
  }
}

TEST(ClassicScenesTest, ACrashShowsTheMenuWhichRemovesTheControlsAndAnswersTheBand) {
  Game g(1280, 720);
  g.Start(7);
  // What the rider controller does on a crash: show the first child of "GUI".
  fl::Transform* first = g.t->Find("GUI")->GetTransform().GetChild(0);
  // Whoever shows the menu picks it by child position, so LevelFailed has to stay the first child
  // of "GUI".
  ASSERT_EQ(first->Object().Name(), "LevelFailed");
  first->Object().SetActive(true);
  // The menu removes the controls and stretches its background in the frame after it is activated.
  g.t.Frames(1);
  EXPECT_EQ(g.t->Find("MobileControlsManager"), nullptr);
  EXPECT_EQ(g.t->Find("undo"), nullptr);
  EXPECT_EQ(g.Element("GUI/LevelFailed/Background")->GetPixelInset(), (fl::Rect{0, 0, 1280, 720}));

  g.t->GetInput().QueueMouseMove({1000, 500});
  g.t->GetInput().QueueMouseButton(0, true);
  EXPECT_EQ(g.Step(), 8) << "a click in the upper right: the next level";
}

TEST(ClassicScenesTest, TheRestartButtonOfTheMenuRestartsTheLevel) {
  Game g(1280, 720);
  g.Start(5);
  g.t->Find("GUI")->GetTransform().GetChild(0)->Object().SetActive(true);
  // At y = 140 the pointer is below the band line of 300 for a 720 high screen, so the band cannot
  // be what answers the click.
  g.t->GetInput().QueueMouseMove({640, 140});
  // The pointer rests on the button before the press, which gives the newly shown menu time to
  // start and notice it.
  g.t.Frames(2);
  g.t->GetInput().QueueMouseButton(0, true);
  EXPECT_EQ(g.Step(), 5);
}

TEST(ClassicScenesTest, FinishingTheLastLevelOffersTheFirst) {
  Game g(1920, 1080);
  g.Start(20);
  fl::SceneObject* gui = g.t->Find("GUI");
  g.t->SendMessage(*gui, "Finished");
  g.t.Frames(1);
  ASSERT_NE(g.t->Find("GUI/LevelFinished"), nullptr);
  const fl::TexturePtr& next =
      g.t->Find("GUI/LevelFinished/Items/nextLevel")->GetComponent<fl::ScreenTexture>()->GetTexture();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Name(), "textures/classic_first.png");
  g.t->GetInput().QueueTouch(0, fl::TouchPhase::Began, {1700, 900});
  // Counting on from 20 would give 21, which is the level select and not a level.
  EXPECT_EQ(g.Step(), 1);
}

}  // namespace
