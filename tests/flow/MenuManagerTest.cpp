// The single-scene menu flow: first play, the level-select pages, placing, restarting and
// advancing levels, the escape key, the buttons inside a level, the level buttons' locks and
// the finish line's progress rule.

#include <gtest/gtest.h>

#include "course/FinishedLine.h"
#include "course/SplineAnimator.h"
#include "flow/LevelButtonScript.h"
#include "flow/LevelSelectButtonPress.h"
#include "flow/MenuManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/input/Input.h"
#include "platform/net/LinkHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "promo/MoreGamesButton.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

// A bare scene node with a name and an active flag but no components, since these tests only look
// at whether a screen is showing.
fl::Json Screen(const char* name, bool active) { return {{"name", name}, {"active", active}}; }

// Gives each test its own runtime and store, with the ad and link modules and twenty small level
// templates in place before any object exists. The menu itself comes from Build(), which the test
// calls. Values that the menu reads at start, such as PlayFirstTime, therefore have to be stored
// before Build(), while later calls go through the returned MenuManager and are checked by the
// store, the active screens and the objects tagged "Level".
class MenuFlow : public ::testing::Test {
 protected:
  MenuFlow() {
    // The bike's run state (score, crash, crashed, isControllable) is static and outlives a
    // runtime, so it is reset before and after each test to keep one test's crash out of the next.
    Motorcycle_Controller::ResetRunState();
    fl::AdSettings ads;
    ads.fill = fl::AdFill::NoFill;  // nothing loads: the counter shows every opportunity
    fl::AddAdModule(t.rt(), ads);
    fl::LinkHandler::AddTo(t.rt(), true);
    // Tiny levels: a root tagged "Level" with one paused obstacle.
    for (int n = 1; n <= 20; ++n)
      t->Templates().Put(
          "Level" + std::to_string(n),
          {{"name", "Level" + std::to_string(n)},
           {"tag", "Level"},
           {"children",
            {{{"name", "Saw"}, {"components", {{{"type", "SplineAnimator"}, {"paused", true}}}}}}}});
  }
  // The body runs before the members are destroyed, so the reset happens while the runtime t still
  // exists.
  ~MenuFlow() override { Motorcycle_Controller::ResetRunState(); }

  // Builds the ad manager and the menu tree, then runs a frame and returns the live MenuManager.
  // The screen fields are paths below the GUI object, so renaming a child means changing its path
  // here too. levelPage stands for the value set in the scene, which lets a test begin outside
  // pages 1 to 3.
  MenuManager* Build(int levelPage = 1) {
    t.Build({{"template", "AdManager"}, {"name", "AdManager"}});
    t.Build({{"name", "GUI"},
             {"components",
              {{{"type", "MenuManager"},
                {"LevelPage", levelPage},
                {"LevelPage1", "LevelSelect/Page1"},
                {"LevelPage2", "LevelSelect/Page2"},
                {"LevelPage3", "LevelSelect/Page3"},
                {"_MainMenu", "MainMenu"},
                {"_LevelSelect", "LevelSelect"},
                {"_LoadScreen", "LoadScreen"},
                {"_GameOverScreen", "GameOver"},
                {"_WinScreen", "Win"},
                {"premiumLink", "https://play.example.com/store/apps/details?id=paid"}}}},
             {"children",
              {Screen("GameOver", false),
               Screen("MainMenu", true),
               {{"name", "LevelSelect"},
                {"active", false},
                {"children", {Screen("Page1", true), Screen("Page2", false), Screen("Page3", false)}}},
               Screen("LoadScreen", false),
               Screen("Win", false)}}});
    // This frame lets the menu start up, which is when levelMax gets its first value of 1 in an
    // empty store.
    t.Frames(1);
    return MenuManager::Instance.Get();
  }
  // Asks for the state in the hierarchy, so a page counts as showing only while LevelSelect above
  // it is active too. The path must exist, because the result of FindAny is used unchecked.
  bool Active(const std::string& path) { return t->FindAny(path)->ActiveInHierarchy(); }
  // Reads the stored count of interstitial opportunities, 0 while nothing has been counted.
  int ShowAd() { return t->Store().GetInt("showAd", 0); }
  fltest::TestRuntime t;
};

// Follows an empty store through three calls of the same method: the first places level 1, and the
// second opens the level select because FirstLoad is now 1.
TEST_F(MenuFlow, FirstPlayGoesStraightIntoLevelOne) {
  MenuManager* m = Build();
  EXPECT_EQ(t->Store().GetInt("levelMax", 0), 1) << "stored at start";
  m->LoadLevelSelect();
  EXPECT_EQ(t->Store().GetInt("FirstLoad", 0), 1);
  EXPECT_EQ(ShowAd(), 1) << "one interstitial opportunity";
  EXPECT_EQ(m->_LevelNumber, 1);
  EXPECT_EQ(m->PlacedLevelName(), "Level1(Clone)");
  EXPECT_FALSE(Active("GUI/MainMenu"));
  EXPECT_FALSE(Active("GUI/LevelSelect"));
  // Later in the same run: the level select, with an opportunity each time.
  m->LoadLevelSelect();
  EXPECT_TRUE(Active("GUI/LevelSelect"));
  EXPECT_EQ(t->Store().GetInt("PlayFirstTime", 0), 1);
  EXPECT_EQ(ShowAd(), 2);
  m->LoadLevelSelect();
  // The store has held PlayFirstTime 1 since the second call, but the menu's own copy is still the
  // 0 it read when it started.
  EXPECT_EQ(m->PlayFirstTimeAtStart(), 0) << "the field keeps what was read at start";
}

// Both flags are stored before Build(), so the menu starts up as it would for a returning player
// and the opportunity count stays at 0.
TEST_F(MenuFlow, AfterARestartTheLevelSelectGivesNoOpportunity) {
  t->Store().SetInt("FirstLoad", 1);
  t->Store().SetInt("PlayFirstTime", 1);
  MenuManager* m = Build();
  // Shown beforehand so that the check below proves that opening the level select hides it.
  t->FindAny("GUI/Win")->SetActive(true);
  m->LoadLevelSelect();
  EXPECT_TRUE(Active("GUI/LevelSelect"));
  EXPECT_FALSE(Active("GUI/MainMenu"));
  EXPECT_FALSE(Active("GUI/Win"));
  EXPECT_EQ(ShowAd(), 0);
}

// From page 1, going back changes nothing; two steps forward give 2 and then 3, and a further one
// stays at 3.
TEST_F(MenuFlow, PageButtonsStopAtTheEnds) {
  MenuManager* m = Build();
  // The pages sit under LevelSelect, which starts inactive, and Active() would report each of them
  // as hidden without this.
  t->FindAny("GUI/LevelSelect")->SetActive(true);
  m->LastPage();
  EXPECT_EQ(m->LevelPage, 1);
  EXPECT_FALSE(t->Store().HasKey("LevelPage")) << "nothing stored at an end";
  m->NextPage();
  m->NextPage();
  EXPECT_EQ(m->LevelPage, 3);
  EXPECT_EQ(t->Store().GetInt("LevelPage", 0), 3);
  EXPECT_FALSE(Active("GUI/LevelSelect/Page1"));
  EXPECT_TRUE(Active("GUI/LevelSelect/Page3"));
  m->NextPage();
  EXPECT_EQ(m->LevelPage, 3);
}

// Starting at 5, a step forward is refused, while a step back subtracts one and gives 4 rather
// than jumping to the last real page.
TEST_F(MenuFlow, ADesignerPageOfFiveGoesDownToFour) {
  MenuManager* m = Build(5);
  t->FindAny("GUI/LevelSelect")->SetActive(true);
  m->NextPage();
  EXPECT_EQ(m->LevelPage, 5);
  m->LastPage();
  EXPECT_EQ(m->LevelPage, 4);
  EXPECT_TRUE(Active("GUI/LevelSelect/Page3")) << "any page but 1 and 2 shows page 3";
}

// Level 7 is loaded over level 3, and then a number without a template is tried, which must leave
// level 7 in place.
TEST_F(MenuFlow, LoadLevelReplacesThePlacedLevelAndRunsTheObstacles) {
  MenuManager* m = Build();
  m->LoadLevel(3);
  t.Frames(1);
  m->LoadLevel(7);
  EXPECT_EQ(m->_LevelNumber, 7);
  EXPECT_FALSE(Active("GUI/LoadScreen"));
  // The replaced level is destroyed at the end of the frame, so counting the tagged objects before
  // this would still find the old one.
  t.Frames(1);
  auto levels = t->FindObjectsWithTag("Level");
  ASSERT_EQ(levels.size(), 1u) << "the old level goes at the end of the frame";
  EXPECT_EQ(levels[0]->Name(), "Level7(Clone)");
  EXPECT_EQ(levels[0]->GetTransform().Position(), fl::Vector3::Zero());
  // The templates create each obstacle paused, so finding it running shows that LoadLevel released
  // it.
  for (auto* s : t->FindObjectsOfType<SplineAnimator>()) EXPECT_FALSE(s->paused);
  // A level that does not exist leaves the level select showing, not an empty world.
  m->LoadLevel(99);
  t.Frames(1);
  EXPECT_TRUE(Active("GUI/LevelSelect"));
  EXPECT_EQ(m->PlacedLevelName(), "Level7(Clone)");
}

TEST_F(MenuFlow, RestartPlacesTheSameLevelAnewAndKeepsTheNumber) {
  MenuManager* m = Build();
  m->Restart();  // nothing placed: nothing happens
  EXPECT_NE(t->Log().Lines().back().text.find("Restart"), std::string::npos);
  m->LoadLevel(12);
  t.Frames(1);
  // Old and new copies share the name "Level12(Clone)". A Ref turns false once its object is
  // destroyed, which is how the test tells a fresh copy from the old one left standing.
  fl::Ref<fl::SceneObject> first(t->FindWithTag("Level"));
  m->Crashed();
  EXPECT_TRUE(Active("GUI/GameOver"));
  for (auto* s : t->FindObjectsOfType<SplineAnimator>()) EXPECT_TRUE(s->paused);
  m->Restart();
  t.Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(m->PlacedLevelName(), "Level12(Clone)");
  EXPECT_EQ(m->_LevelNumber, 12);
  EXPECT_FALSE(Active("GUI/GameOver"));
  for (auto* s : t->FindObjectsOfType<SplineAnimator>()) EXPECT_FALSE(s->paused);
  // An object tagged "Level" that was not placed (no "(" in its name) is left alone.
  t->Destroy(t->FindWithTag("Level"));
  t.Frames(1);
  t.Build({{"name", "Handmade"}, {"tag", "Level"}});
  m->Restart();
  t.Frames(1);
  EXPECT_EQ(m->PlacedLevelName(), "Handmade");
}

// "PRESS 'R' TO RESTART" after a crash in a placed level restarts that level, as the RESTART
// button does, with the score back to 0: reloading the scene would drop the player at the menu.
TEST_F(MenuFlow, RAfterACrashRestartsThePlacedLevel) {
  // Replaces the fixture's Level5 with one that holds a bike, so placing or restarting the level
  // brings a bike with it.
  t->Templates().Put(
      "Level5", {{"name", "Level5"},
                 {"tag", "Level"},
                 {"children", {{{"name", "Bike"}, {"components", {{{"type", "Motorcycle_Controller"}}}}}}}});
  MenuManager* m = Build();
  // This reference would turn false if the scene were loaded again, since the GUI object would go
  // with it.
  fl::Ref<fl::SceneObject> gui(t->Find("GUI"));
  m->LoadLevel(5);
  t.Frames(1);
  fl::Ref<fl::SceneObject> first(t->FindWithTag("Level"));
  // A score other than 0 makes the final check meaningful, as a restart that left the score alone
  // would still show 250.
  Motorcycle_Controller::score = 250;
  // Raising crash stands in for a real collision; the bike picks it up on the next frame and sets
  // crashed.
  Motorcycle_Controller::crash = true;
  t.Frames(1);
  ASSERT_TRUE(Motorcycle_Controller::crashed);
  m->Crashed();
  ASSERT_TRUE(Active("GUI/GameOver"));
  t->GetInput().QueueKey(fl::KeyCode::R, true);
  t.Frames(2);
  EXPECT_TRUE(gui) << "the menu scene was not loaded again";
  EXPECT_FALSE(first) << "the crashed copy is gone";
  EXPECT_EQ(m->PlacedLevelName(), "Level5(Clone)");
  EXPECT_EQ(m->_LevelNumber, 5);
  EXPECT_FALSE(Active("GUI/GameOver"));
  EXPECT_EQ(Motorcycle_Controller::score, 0);
}

// C after a crash brings a new bike at the last checkpoint: the game-over screen the crash
// showed goes with it, and the level stays placed.
TEST_F(MenuFlow, ABikeBackAtItsCheckpointRidesWithoutTheGameOverScreen) {
  // A bike apart from any level, so it can be removed and brought back while the level stays
  // placed.
  t->Templates().Put("Bike", {{"name", "Bike"}, {"components", {{{"type", "Motorcycle_Controller"}}}}});
  MenuManager* m = Build();
  m->LoadLevel(4);
  t.Frames(1);
  t->Instantiate("Bike");
  t.Frames(1);
  // Unlike the test above, Crashed() is not called here: the game-over screen has to follow from
  // the bike's crash alone.
  Motorcycle_Controller::crash = true;
  t.Frames(1);
  ASSERT_TRUE(Active("GUI/GameOver")) << "the crash shows it";
  // Swapping the crashed bike for a new one plays the part of the return to a checkpoint, with no
  // course or key press needed. As crashed is static, it does not go away with the old bike and
  // has to be cleared for the new one.
  t->Destroy(&t->FindObjectOfType<Motorcycle_Controller>()->Object());
  t->Instantiate("Bike");
  t.Frames(2);
  EXPECT_FALSE(Active("GUI/GameOver"));
  EXPECT_FALSE(Motorcycle_Controller::crashed);
  EXPECT_EQ(m->PlacedLevelName(), "Level4(Clone)");
}

// The step from 19 places level 20. The next step moves the number to 21, for which no level
// exists, so the main menu comes up instead.
TEST_F(MenuFlow, NextLevelAfterTwentyShowsTheMainMenu) {
  MenuManager* m = Build();
  m->LoadLevel(19);
  t.Frames(1);
  // The main menu is active in the built tree, so it is hidden first to show that LoadNextLevel
  // brings it back.
  t->FindAny("GUI/MainMenu")->SetActive(false);
  m->LoadNextLevel();
  t.Frames(1);
  EXPECT_EQ(m->PlacedLevelName(), "Level20(Clone)");
  EXPECT_EQ(ShowAd(), 1);
  m->LoadNextLevel();
  t.Frames(1);
  EXPECT_EQ(m->_LevelNumber, 21);
  EXPECT_TRUE(Active("GUI/MainMenu"));
  EXPECT_EQ(m->PlacedLevelName(), "Level20(Clone)") << "level 20 stays behind the menu";
  EXPECT_EQ(ShowAd(), 2) << "still an opportunity";
}

// Escape asks to quit while the main menu or the level select is showing, and must not do so from
// the win or game-over screen. Each case has its own runtime, so a quit request from one cannot
// carry over to the next.
TEST_F(MenuFlow, EscapeQuitsFromTheMenusAndReloadsElsewhere) {
  struct Case {
    const char* showing;
    bool quits;
  };
  for (Case c :
       {Case{"MainMenu", true}, Case{"LevelSelect", true}, Case{"Win", false}, Case{"GameOver", false}}) {
    SCOPED_TRACE(c.showing);
    fltest::TestRuntime rt(FLIPLINE_TEST_DATA_DIR "/runtime");
    rt->Registry().Register<MenuManager>();
    rt.Build(
        {{"name", "GUI"},
         {"components",
          {{{"type", "MenuManager"}, {"_MainMenu", "MainMenu"}, {"_LevelSelect", "LevelSelect"}}}},
         {"children", {Screen("MainMenu", false), Screen("LevelSelect", false), Screen(c.showing, true)}}});
    rt.Frames(1);
    // For MainMenu and LevelSelect the tree holds two children of the same name, one inactive and
    // one active. Switching on the one that the path finds makes that screen show before the key
    // arrives.
    if (!std::string(c.showing).empty()) rt->FindAny(std::string("GUI/") + c.showing)->SetActive(true);
    rt->GetInput().QueueKey(fl::KeyCode::Escape, true);
    rt.Frames(1);
    EXPECT_EQ(rt->QuitRequested(), c.quits);
  }
}

TEST_F(MenuFlow, InLevelButtonsWorkWithAndWithoutTheirObjects) {
  MenuManager* m = Build();
  // Marks the first play as done; otherwise the press would lead into level 1 instead of the level
  // select.
  t->Store().SetInt("FirstLoad", 1);
  auto* press = t->CreateObject("Buttons")->AddComponent<LevelSelectButtonPress>();
  press->ButtonPress();  // no "InGameGUI", no "Motorcycle": still the level select
  EXPECT_TRUE(Active("GUI/LevelSelect"));
  // Hidden again so that the second press has to show it itself.
  t->FindAny("GUI/LevelSelect")->SetActive(false);
  t.Build({{"name", "InGameGUI"}});
  t.Build({{"name", "Controls"}});
  fl::SceneObject* bike =
      t.Build({{"name", "Motorcycle"},
               {"components", {{{"type", "Motorcycle_Controller"}, {"MobileControls", nullptr}}}}});
  // The controls are a separate object in the scene, so the field starts as null in the
  // description and is linked once both objects exist.
  bike->GetComponent<Motorcycle_Controller>()->MobileControls = t->Find("Controls");
  press->ButtonPress();
  EXPECT_FALSE(t->FindAny("InGameGUI")->ActiveSelf());
  EXPECT_FALSE(t->FindAny("Controls")->ActiveSelf());
  // No frame has run since the press, so the bike still exists and only its pending destruction
  // can be checked.
  EXPECT_TRUE(bike->IsBeingDestroyed());
  EXPECT_TRUE(Active("GUI/LevelSelect"));
  m->LoadLevel(4);
  press->RestartPress();
  t.Frames(1);
  EXPECT_EQ(m->PlacedLevelName(), "Level4(Clone)");
}

// Build() starts from an empty store and leaves levelMax at 1, so button 1 is open and button 2 is
// locked until the store is raised.
TEST_F(MenuFlow, LevelButtonsOpenByLevelMax) {
  Build();
  // Builds one level button with a child named Lock; "./Lock" is looked up from the button itself,
  // so several buttons can each have their own.
  auto button = [&](int n) {
    fl::SceneObject* o =
        t.Build({{"name", "Button" + std::to_string(n)},
                 {"components", {{{"type", "LevelButtonScript"}, {"LevelName", n}, {"Lock", "./Lock"}}}},
                 {"children", {{{"name", "Lock"}}}}});
    return o->GetComponent<LevelButtonScript>();
  };
  auto* one = button(1);
  auto* two = button(2);
  auto* zero = button(0);
  t.Frames(1);
  EXPECT_FALSE(one->IsLocked());
  EXPECT_TRUE(two->IsLocked());
  EXPECT_FALSE(zero->IsLocked()) << "a button of level 0 or less is open";
  EXPECT_FALSE(t->FindAny("Button1/Lock")->ActiveSelf());
  two->LoadLevel();
  EXPECT_TRUE(t->FindObjectsWithTag("Level").empty()) << "a locked button does nothing";
  // Opened by the finish line: shows open the next time it is enabled.
  t->Store().SetInt("levelMax", 21);
  two->SetEnabled(false);
  two->SetEnabled(true);
  EXPECT_FALSE(two->IsLocked());
  two->LoadLevel();
  // The button that was refused above now loads its level, so the lock state is taken anew on
  // enabling and not just drawn differently.
  EXPECT_EQ(MenuManager::Instance->_LevelNumber, 2);
}

// Calls the trigger handler directly with chosen colliders, so no physics step or placed level is
// needed; the level just finished is taken from the menu's _LevelNumber.
TEST_F(MenuFlow, TheFinishLineRaisesProgressOnlyUpwardForEveryBikePart) {
  MenuManager* m = Build();
  fl::SceneObject* line =
      t.Build({{"name", "Finish"},
               {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "FinishedLine"}}}}});
  fl::SceneObject* bike = t.Build({{"name", "Motorcycle"},
                                   {"components", {{{"type", "Motorcycle_Controller"}}}},
                                   {"children",
                                    {{{"name", "Chassis"}, {"components", {{{"type", "BoxCollider"}}}}},
                                     {{"name", "Wheel"}, {"components", {{{"type", "SphereCollider"}}}}}}}});
  fl::SceneObject* stranger = t.Build({{"name", "Crate"}, {"components", {{{"type", "BoxCollider"}}}}});
  auto* finish = line->GetComponent<FinishedLine>();
  struct Case {
    int level, stored, expected;
  };
  // Finishing level 5 with 3 stored opens level 6, so 6 is written. Finishing level 2 would open
  // only level 3, which is below the stored 6, so the 6 stays.
  for (Case c : {Case{5, 3, 6}, Case{2, 6, 6}}) {
    t->Store().SetInt("levelMax", c.stored);
    m->_LevelNumber = c.level;
    // The crate has no Motorcycle_Controller above it, so it must neither raise the progress nor
    // add to the log counts below.
    finish->OnTriggerEnter(*stranger->GetComponent<fl::Collider>());
    EXPECT_EQ(t->Store().GetInt("levelMax", 0), c.stored) << "not a bike part";
    for (const char* part : {"Motorcycle/Chassis", "Motorcycle/Wheel"})
      finish->OnTriggerEnter(*t->FindAny(part)->GetComponent<fl::Collider>());
    EXPECT_EQ(t->Store().GetInt("levelMax", 0), c.expected);
  }
  // Two cases with two bike parts each make 4 finishes; the crate adds none.
  EXPECT_EQ(t->Log().Count("Level Complete"), 4u) << "every part repeats the whole finish";
  EXPECT_EQ(t->Log().Count("LevelCompleted"), 4u);
  EXPECT_TRUE(Active("GUI/Win"));
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  // Without a menu manager the progress stays as it is, with one warning a pass.
  t->Destroy(t->Find("GUI"));
  // The GUI is destroyed at the end of this frame, and only then does MenuManager::Instance read
  // as empty.
  t.Frames(1);
  EXPECT_FALSE(MenuManager::Instance);
  t->Store().SetInt("levelMax", 2);
  finish->OnTriggerEnter(*t->FindAny("Motorcycle/Chassis")->GetComponent<fl::Collider>());
  EXPECT_EQ(t->Store().GetInt("levelMax", 0), 2);
  (void)bike;
}

// Opens one store link and the premium link and reads them back in order from the link handler,
// then compares the links of the other stores without opening them.
TEST_F(MenuFlow, StoreLinksOpenThroughTheLinkHandler) {
  MenuManager* m = Build();
  auto* more = t->CreateObject("More")->AddComponent<MoreGamesButton>();
  more->Platform = MoreGamesButton::Platforms::Amazon;
  more->amazonDeveloperName = "Flipline Games";
  more->OpenStore();
  // The value 7 names none of the platforms used here, and the call must add nothing, which is why
  // two opened links are expected after three calls.
  more->Platform = static_cast<MoreGamesButton::Platforms>(7);
  more->OpenStore();  // nothing
  m->PremiumLink();
  const auto& opened = t->Module<fl::LinkHandler>()->Opened();
  ASSERT_EQ(opened.size(), 2u);
  // The space in the developer name is written as %20, as the link handler turns down a link with
  // a plain space.
  EXPECT_EQ(opened[0], "amzn://apps/android?s=Flipline%20Games");
  EXPECT_EQ(opened[1], "https://play.example.com/store/apps/details?id=paid");
  struct Case {
    MoreGamesButton::Platforms p;
    const char* prefix;
  };
  for (Case c :
       {Case{MoreGamesButton::Platforms::GooglePlay, "https://play.google.com/store/apps/developer?id="},
        Case{MoreGamesButton::Platforms::iTunes, "https://itunes.apple.com/us/artist/"},
        Case{MoreGamesButton::Platforms::WindowsPhone,
             "http://www.windowsphone.com/en-GB/store/publishers?publisherId="}}) {
    more->Platform = c.p;
    // rfind with position 0 can match only at the very start, so this is a test for the prefix and
    // ignores the identifier that follows.
    EXPECT_EQ(more->Link().rfind(c.prefix, 0), 0u) << more->Link();
  }
}

// A link passes by its scheme and its form together: an accepted scheme is not enough if the rest
// is malformed.
TEST(LinkAllowList, OnlyWebAndStoreLinksAreOpened) {
  for (const char* ok : {"https://example.com/a?b=c", "http://x.y/z", "market://details?id=a.b",
                         "amzn://apps/android?s=a%20b", "itms-apps://itunes.apple.com/app/id1"})
    EXPECT_TRUE(fl::LinkHandler::IsAllowed(ok)) << ok;
  // Some of these have a scheme that is not accepted, while others fail on form: an empty string,
  // a space or line break inside an https link, no scheme at all, or a single slash after "http:".
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan#Intent;end", "",
                          "https://a b", "https://a\nb", "ftp://x", "nolink", "http:/x"})
    EXPECT_FALSE(fl::LinkHandler::IsAllowed(bad)) << bad;
}

}  // namespace
}  // namespace fltest
