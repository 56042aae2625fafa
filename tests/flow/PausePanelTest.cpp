// The pause of a ride on the real main scene and levels: P, the controller's Start and the
// HUD's button stop the clock and the physics and show the panel, the ride goes on where it
// stopped, the panel's buttons, a lost focus, the controller's Back and Y, and nothing pressed
// on a paused ride reaching the bike.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "course/Checkpoint.h"
#include "flow/LevelPlacer.h"
#include "flow/MenuManager.h"
#include "flow/PausePanel.h"
#include "game/GameSetup.h"
#include "platform/core/BuildList.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/render/Display.h"
#include "platform/render/ScreenTexture.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "riding/Autopilot.h"
#include "riding/Motorcycle_Controller.h"
#include "riding/TouchControls.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

// Each test builds a Ride, which puts a level in play on a headless display, then feeds it raw
// input and steps frames so the runtime can act on it. Results are read back from the game clock,
// the paused flag, objects looked up by path, and the level and bike pointers, where a new pointer
// means a restart or a respawn. Crash, control and checkpoint state sits in statics shared by
// every runtime in the process, so a Ride resets them at both ends and two Rides should not
// overlap.
constexpr int kStart = 7, kBack = 6, kY = 3;
const char* const kPanel = "InGameGUI/Pause";

// A level placed into the main scene as its level button would, on a headless 1280 x 720
// screen with the input router, so presses land on widgets by position.
struct Ride {
  explicit Ride(int level = 3, bool touch = false, const char* scene = "Main") {
    // Statics outlive a runtime, so they are reset before anything in the new one can read them.
    Motorcycle_Controller::ResetRunState();
    Checkpoint::ResetForTests();
    fl::AdSettings ads;
    ads.fill = fl::AdFill::NoFill;
    fl::AddAdModule(t.rt(), ads);
    display = &fl::AddDisplayModule(t.rt(), {.headless = true, .width = 1280, .height = 720});
    input = &fl::AddInputRouter(t.rt(), display->Lists(), {.headless = true});
    // The router keeps this callback, which reads the Ride's own runtime through this, so a Ride
    // has to stay at the address where it was built.
    input->SetMenusUp([this] { return GameMenusUp(t.rt()); });
    // Set before the scene loads, so the bike and its controls come up knowing whether there is
    // touch; the touch test asserts forMobile on the strength of it.
    t->GetInput().SetTouchSupported(touch);
    t->Store().SetInt("FirstLoad", 1);
    t->Store().SetInt("PlayFirstTime", 1);
    if (std::string(scene) == "Main") {
      t->LoadSceneNow(t->Build().IndexOf("Main"));
      t.Frames(1);
      // LoadLevel is called directly here, with no button having closed the main menu, so the menu
      // is hidden by hand first.
      MenuManager::Instance->_MainMenu->SetActive(false);
      MenuManager::Instance->LoadLevel(level);
    } else {
      // Scenes other than Main do not go through MenuManager here, so the placer is added before
      // the load and puts the level in when the scene arrives.
      AddLevelPlacer(t.rt(), level);
      t->LoadSceneNow(t->Build().IndexOf(scene));
    }
    t.Frames(2);
  }
  // A destructor's body runs before the members are destroyed, so the statics, lastPoint among
  // them, are reset while the runtime they may point into still exists.
  ~Ride() {
    Motorcycle_Controller::ResetRunState();
    Checkpoint::ResetForTests();
  }

  Motorcycle_Controller* Bike() { return t->FindObjectOfType<Motorcycle_Controller>(); }
  std::vector<Motorcycle_Controller*> Bikes() { return t->FindObjectsOfType<Motorcycle_Controller>(); }
  PausePanel* Panel() { return t->FindObjectOfType<PausePanel>(); }
  // Find passes over hidden objects, so null here means hidden as well as absent.
  bool PanelUp() { return t->Find(kPanel) != nullptr; }
  fl::Vector3 Chassis() { return Bike()->body->GetTransform().Position(); }
  fl::SceneObject* Level() { return t->FindWithTag("Level"); }

  // Press and release fall in separate frames, so the key is seen going down and then up. Each
  // call therefore moves the runtime on by two frames, which matters wherever a test compares
  // times.
  void Key(fl::KeyCode k) {
    input->FeedKey(k, true);
    t.Frames(1);
    input->FeedKey(k, false);
    t.Frames(1);
  }
  // Controller buttons are queued straight into Input, while keys, mouse and touches go in through
  // the router.
  void Button(int b) {
    t->GetInput().QueueJoystickButton(b, true);
    t.Frames(1);
    t->GetInput().QueueJoystickButton(b, false);
    t.Frames(1);
  }
  // A missing widget records a failure but does not end the test: the zero vector comes back, and
  // a following click lands at the origin instead of a null being dereferenced.
  fl::Vector2 Centre(const std::string& path) {
    fl::SceneObject* o = t->Find(path);
    EXPECT_NE(o, nullptr) << path << " is not showing";
    return o ? o->GetComponent<fl::UITexture>()->ScreenRect().Center() : fl::Vector2{};
  }
  // A click of the mouse on a showing widget.
  void Click(const std::string& path) {
    // The button events carry no position, so the pointer has to be moved onto the widget first.
    input->FeedMouseMove(Centre(path));
    input->FeedMouseButton(0, true);
    t.Frames(1);
    input->FeedMouseButton(0, false);
    t.Frames(1);
  }
  void Tap(fl::Vector2 at, int finger = 0) {
    input->FeedTouch(finger, fl::TouchPhase::Began, at);
    t.Frames(1);
    input->FeedTouch(finger, fl::TouchPhase::Ended, at);
    t.Frames(1);
  }
  // Passes the level's checkpoint, as riding through it would.
  void PassCheckpoint() {
    // The static is set directly and the bike stays where it is. A failed ASSERT returns from this
    // helper only, so the calling test would carry on without a checkpoint.
    fl::SceneObject* cp = t->FindWithTag("Checkpoint");
    ASSERT_NE(cp, nullptr);
    Checkpoint::lastPoint = &cp->GetTransform();
  }

  // Owns the display and router modules that the two pointers below refer to, so neither pointer
  // may be used beyond the life of t.
  TestRuntime t;
  fl::Display* display = nullptr;
  fl::InputRouter* input = nullptr;
};

TEST(PausePanelTest, PFreezesTheRideAndResumeGoesOnWhereItStopped) {
  // The same ride without a pause, on full throttle: where the bike is at a game time.
  double endTime = 0;
  fl::Vector3 endPose;
  {
    // The inner scope ends this ride, and resets the statics, before the second ride is built.
    Ride plain;
    plain.input->FeedKey(fl::KeyCode::UpArrow, true);
    plain.t.Frames(150);
    endTime = plain.t->Time();
    endPose = plain.Chassis();
  }
  Ride r;
  r.input->FeedKey(fl::KeyCode::UpArrow, true);
  r.t.Frames(90);
  r.input->FeedKey(fl::KeyCode::P, true);
  r.t.Frames(1);
  r.input->FeedKey(fl::KeyCode::P, false);
  ASSERT_TRUE(r.PanelUp());
  EXPECT_TRUE(r.t->Paused());
  const double pausedAt = r.t->Time();
  // Time and pose are sampled once the pause has taken hold, so the 120 frames that follow must
  // leave both exactly as they are.
  const fl::Vector3 pose = r.Chassis();
  r.t.Frames(120);
  EXPECT_EQ(r.t->Time(), pausedAt) << "game time stands";
  EXPECT_EQ(r.Chassis(), pose) << "no physics step";
  EXPECT_FALSE(r.Bike()->Accelerating()) << "the throttle held through the pause is not read";
  r.Key(fl::KeyCode::P);
  EXPECT_FALSE(r.PanelUp());
  EXPECT_FALSE(r.t->Paused());
  EXPECT_TRUE(r.Bike()->Accelerating()) << "the key still held is read again";
  while (r.t->Time() < endTime - 1e-9) r.t.Frames(1);
  // Exact on purpose. The loop's 1e-9 slack only prevents an extra frame when the sum of steps
  // lands a rounding error short of endTime.
  EXPECT_EQ(r.t->Time(), endTime);
  // Also exact: a physics step gained or lost around the pause, or throttle read differently,
  // would show up as a different pose.
  EXPECT_EQ(r.Chassis(), endPose) << "the paused ride is the same ride";
}

TEST(PausePanelTest, TheHudButtonAndTheControllerStartPauseAndResume) {
  Ride r;
  r.t.Frames(30);
  r.Click("InGameGUI/PauseButton");
  EXPECT_TRUE(r.PanelUp());
  EXPECT_EQ(r.t->Find("InGameGUI/PauseButton"), nullptr) << "the HUD's buttons make way for the panel";
  EXPECT_EQ(r.t->Find("InGameGUI/RestartButton"), nullptr);
  r.Button(kStart);
  EXPECT_FALSE(r.PanelUp());
  EXPECT_FALSE(r.t->Paused());
  EXPECT_NE(r.t->Find("InGameGUI/PauseButton"), nullptr);
  EXPECT_NE(r.t->Find("InGameGUI/MenuButton"), nullptr);
  r.Button(kStart);
  EXPECT_TRUE(r.PanelUp());
  r.Click("InGameGUI/Pause/Resume");
  EXPECT_FALSE(r.PanelUp());
  EXPECT_FALSE(r.t->Paused());
}

TEST(PausePanelTest, ALostFocusShowsThePanelAndTheRideWaitsForResume) {
  Ride r;
  r.t.Frames(30);
  // Pauses are kept by name. This one stands for the window losing focus, and the panel answers
  // with a hold of its own, which is why releasing "window" below does not restart the clock.
  r.t->SetPaused("window", true);
  r.t.Frames(1);
  EXPECT_TRUE(r.PanelUp());
  const double at = r.t->Time();
  r.t->SetPaused("window", false);
  r.t.Frames(60);
  EXPECT_TRUE(r.PanelUp()) << "the focus came back; the ride waits for the player";
  EXPECT_EQ(r.t->Time(), at);
  r.Click("InGameGUI/Pause/Resume");
  r.t.Frames(1);
  EXPECT_GT(r.t->Time(), at);
}

TEST(PausePanelTest, TheAutopilotsRidesNeverPause) {
  Ride r;
  AutopilotOptions options;
  options.level = 3;
  AddAutopilot(r.t.rt(), options);
  r.t.Frames(10);
  r.Key(fl::KeyCode::P);
  r.t->SetPaused("window", true);
  r.t.Frames(2);
  // Holding is checked and not Paused, because the "window" pause set above is still in force.
  EXPECT_FALSE(r.Panel()->Holding());
  EXPECT_FALSE(r.PanelUp());
}

TEST(PausePanelTest, NoPanelOverACrashedOrFinishedRide) {
  for (bool finished : {false, true}) {
    // A new Ride for each pass, so the flag set for one outcome does not leak into the next.
    Ride r;
    r.t.Frames(10);
    if (finished)
      CourseRider::isControllable = false;
    else
      CourseRider::crash = true;
    r.t.Frames(2);
    r.Key(fl::KeyCode::P);
    r.Button(kStart);
    EXPECT_FALSE(r.PanelUp()) << (finished ? "finished" : "crashed");
    EXPECT_FALSE(r.Panel()->Holding());
  }
}

TEST(PausePanelTest, TheCheckpointButtonShowsOnceOneIsPassedAndTheButtonsCloseUp) {
  // Looks only at showing objects and does not check for null, so it may be called only for
  // buttons known to be on the panel.
  auto offsetY = [](Ride& r, const char* name) {
    return r.t->Find(std::string(kPanel) + "/" + name)->GetComponent<fl::UITexture>()->offset.y;
  };
  for (bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "passed" : "not passed");
    Ride r;
    if (passed) r.PassCheckpoint();
    r.Key(fl::KeyCode::P);
    ASSERT_TRUE(r.PanelUp());
    EXPECT_EQ(r.t->Find(std::string(kPanel) + "/Checkpoint") != nullptr, passed);
    PausePanel* p = r.Panel();
    // Levels sits two steps below Resume, or three once the Checkpoint button takes a row. Offsets
    // fall going down the panel, hence the subtraction.
    const float levelsRow = passed ? 3 : 2;
    EXPECT_EQ(offsetY(r, "Resume"), p->firstButtonY);
    EXPECT_EQ(offsetY(r, "Levels"), p->firstButtonY - levelsRow * p->buttonStep);
    // The label stands on its button.
    EXPECT_EQ(r.t->Find(std::string(kPanel) + "/Levels/Label")->GetComponent<fl::UILabel>()->offset.y,
              offsetY(r, "Levels"));
    EXPECT_NE(r.t->Find(std::string(kPanel) + "/Settings"), nullptr) << "the main scene has its settings";
    // The plate behind ends a margin below the last button.
    auto* plate = r.t->Find(std::string(kPanel) + "/Panel")->GetComponent<fl::UITexture>();
    // The plate's offset is its centre, so taking off half its height gives the bottom edge. The
    // margin is measured from the last button's offset, not from that button's own lower edge.
    EXPECT_FLOAT_EQ(plate->offset.y - plate->size.y / 2, offsetY(r, "Settings") - p->backdropMargin);
  }
}

TEST(PausePanelTest, ThePanelsButtons) {
  // The level and bike handed to check were taken before the click. The button may have destroyed
  // them, so a check may compare these pointers but must not dereference them.
  struct Case {
    const char* button;
    std::function<void(Ride&, fl::SceneObject* level, Motorcycle_Controller* bike)> check;
  };
  const std::vector<Case> cases = {
      {"Restart",
       [](Ride& r, fl::SceneObject* level, Motorcycle_Controller*) {
         EXPECT_FALSE(r.t->Paused());
         ASSERT_NE(r.Level(), nullptr);
         EXPECT_NE(r.Level(), level) << "a fresh copy of the level";
         EXPECT_EQ(r.Level()->Name(), "Level3(Clone)");
         EXPECT_LT(r.Chassis().x, 5) << "the bike is back at the start";
       }},
      {"Checkpoint",
       [](Ride& r, fl::SceneObject* level, Motorcycle_Controller* bike) {
         EXPECT_FALSE(r.t->Paused());
         EXPECT_EQ(r.Level(), level);
         ASSERT_EQ(r.Bikes().size(), 1u) << "the old bike goes";
         EXPECT_NE(r.Bike(), bike);
         // A range and not an exact match, because Click runs frames after the press in which the
         // new bike can already move.
         EXPECT_NEAR(r.Chassis().x, Checkpoint::lastPoint->Position().x, 3);
       }},
      {"Levels",
       [](Ride& r, fl::SceneObject*, Motorcycle_Controller*) {
         EXPECT_FALSE(r.t->Paused());
         EXPECT_NE(r.t->Find("GUI/LevelSelect"), nullptr);
         EXPECT_TRUE(r.Bikes().empty());
       }},
      {"Settings",
       [](Ride& r, fl::SceneObject*, Motorcycle_Controller* bike) {
         EXPECT_TRUE(r.t->Paused()) << "the ride stays paused under the settings";
         EXPECT_NE(r.t->Find("GUI/Settings"), nullptr);
         EXPECT_FALSE(r.PanelUp());
         EXPECT_EQ(r.t->Find("GUI/MainMenu"), nullptr);
         r.Key(fl::KeyCode::P);
         EXPECT_TRUE(r.t->Paused()) << "P waits for the settings to close";
         r.Click("GUI/Settings/Page/Back");
         EXPECT_EQ(r.t->Find("GUI/Settings"), nullptr);
         EXPECT_TRUE(r.PanelUp()) << "closing the settings comes back to the panel";
         EXPECT_EQ(r.t->Find("GUI/MainMenu"), nullptr);
         r.Click("InGameGUI/Pause/Resume");
         EXPECT_FALSE(r.t->Paused());
         EXPECT_EQ(r.Bike(), bike);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Ride r;
    // Needed in every case, because the Checkpoint button shows only once a checkpoint is passed.
    r.PassCheckpoint();
    r.input->FeedKey(fl::KeyCode::UpArrow, true);
    r.t.Frames(60);
    // Released before the pause so that a new bike is not driven off its start or checkpoint
    // before its position is checked.
    r.input->FeedKey(fl::KeyCode::UpArrow, false);
    fl::SceneObject* level = r.Level();
    Motorcycle_Controller* bike = r.Bike();
    r.Key(fl::KeyCode::P);
    ASSERT_TRUE(r.PanelUp());
    r.Click(std::string(kPanel) + "/" + c.button);
    c.check(r, level, bike);
  }
}

TEST(PausePanelTest, NothingPressedOnAPausedRideReachesTheBike) {
  // On the touch controls, past a checkpoint: taps anywhere, R, C, two fingers and a held
  // throttle during the pause neither drive, respawn nor restart, and the tap on RESUME does not.
  Ride r(3, true);
  // Gives C and Y somewhere to go; without a passed checkpoint, an unchanged bike would prove
  // little.
  r.PassCheckpoint();
  r.t.Frames(30);
  ASSERT_TRUE(r.Bike()->forMobile);
  fl::SceneObject* level = r.Level();
  Motorcycle_Controller* bike = r.Bike();
  // The touch control is a ScreenTexture, so Centre, which expects a UITexture, cannot be used for
  // it.
  const fl::Vector2 throttle =
      r.t->Find("mobile buttons/throttle")->GetComponent<fl::ScreenTexture>()->ScreenRect().Center();
  r.Tap(r.Centre("InGameGUI/PauseButton"));
  ASSERT_TRUE(r.PanelUp());
  r.input->FeedTouch(0, fl::TouchPhase::Began, throttle);
  r.t.Frames(3);
  EXPECT_FALSE(r.Bike()->Accelerating()) << "the throttle under the panel is not pressed";
  EXPECT_FALSE(r.t->FindObjectOfType<TouchControls>()->Held(3));
  r.input->FeedTouch(0, fl::TouchPhase::Ended, throttle);
  // Both fingers go down before the next frame runs, so they arrive as one two-finger touch.
  r.input->FeedTouch(1, fl::TouchPhase::Began, {200, 600});
  r.input->FeedTouch(2, fl::TouchPhase::Began, {1000, 600});
  r.t.Frames(1);
  r.input->FeedTouch(1, fl::TouchPhase::Ended, {200, 600});
  r.input->FeedTouch(2, fl::TouchPhase::Ended, {1000, 600});
  r.Key(fl::KeyCode::R);
  r.Key(fl::KeyCode::C);
  r.Button(kBack);
  r.Button(kY);
  r.Tap(r.Centre("InGameGUI/Pause/Resume"));
  EXPECT_FALSE(r.PanelUp());
  // Ten running frames give any press kept back during the pause time to act before the checks.
  r.t.Frames(10);
  EXPECT_EQ(r.Level(), level);
  // Bike returns a single match, so a second bike has to be ruled out before the pointer
  // comparison means anything.
  ASSERT_EQ(r.Bikes().size(), 1u);
  EXPECT_EQ(r.Bike(), bike);
  EXPECT_FALSE(r.Bike()->Accelerating());
}

TEST(PausePanelTest, KeysLetGoDuringThePauseDoNotDriveOn) {
  Ride r;
  r.input->FeedKey(fl::KeyCode::UpArrow, true);
  r.t.Frames(30);
  ASSERT_TRUE(r.Bike()->Accelerating());
  r.Key(fl::KeyCode::P);
  r.input->FeedKey(fl::KeyCode::UpArrow, false);
  r.t.Frames(5);
  // Resumed from the panel itself, before the bike reads the keys in the frame.
  r.Panel()->Resume();
  // No frame has run since Resume, so the throttle state must already be right without waiting for
  // the bike's next read of the keys.
  EXPECT_FALSE(r.Bike()->Accelerating());
}

TEST(PausePanelTest, ControllerBackRestartsAndYGoesToTheCheckpointAfterACrash) {
  struct Case {
    int button;
    bool crashed;
    bool restarts, respawns;
  };
  // Riding, both buttons must do nothing; after a crash, each must do its own job and not the
  // other's.
  for (const Case& c : {Case{kBack, false, false, false}, Case{kY, false, false, false},
                        Case{kBack, true, true, false}, Case{kY, true, false, true}}) {
    SCOPED_TRACE("button " + std::to_string(c.button) + (c.crashed ? " crashed" : " riding"));
    Ride r;
    r.PassCheckpoint();
    r.t.Frames(10);
    if (c.crashed) CourseRider::crash = true;
    r.t.Frames(2);
    fl::SceneObject* level = r.Level();
    Motorcycle_Controller* bike = r.Bike();
    r.Button(c.button);
    r.t.Frames(2);
    EXPECT_EQ(r.Level() != level, c.restarts);
    // A restart brings a new bike too, so a respawn counts only when the level is unchanged. For
    // Back after a crash the level differs, making this false while the line above is true.
    EXPECT_EQ(r.Level() == level && r.Bike() != bike, c.respawns);
  }
  // The constants are bare button numbers; these checks tie them to the default bindings, so
  // changing a default fails here.
  EXPECT_EQ(fl::Bindings::Defaults().Of(fl::Action::Restart).button, kBack);
  EXPECT_EQ(fl::Bindings::Defaults().Of(fl::Action::Checkpoint).button, kY);
  EXPECT_TRUE(fl::Bindings::Reserved(fl::KeyCode::P));
}

TEST(PausePanelTest, ScenesWithoutALevelSelectLeaveForOneAndHaveNoSettings) {
  struct Case {
    const char* scene;
    const char* arrives;  // the scene LEVELS loads
  };
  for (const Case& c : {Case{"LevelRunner", "Main"}, Case{"ClassicLevel3", "ClassicLevelSelect"}}) {
    SCOPED_TRACE(c.scene);
    Ride r(3, false, c.scene);
    ASSERT_NE(r.Level(), nullptr);
    r.Key(fl::KeyCode::P);
    ASSERT_TRUE(r.PanelUp());
    EXPECT_EQ(r.t->Find(std::string(kPanel) + "/Settings"), nullptr);
    r.Click(std::string(kPanel) + "/Levels");
    // Allows the new scene to load and gives the placer a chance to act on it, without which
    // finding no level below would mean little.
    r.t.Frames(3);
    EXPECT_EQ(r.t->ActiveSceneIndex(), r.t->Build().IndexOf(c.arrives));
    EXPECT_FALSE(r.t->Paused());
    EXPECT_EQ(r.Level(), nullptr) << "the level of the command line is not put in play again";
    if (std::string(c.arrives) == "Main") {
      EXPECT_NE(r.t->Find("GUI/LevelSelect"), nullptr);
      EXPECT_EQ(r.t->Find("GUI/MainMenu"), nullptr);
    }
  }
}

}  // namespace
}  // namespace fltest
