// The controls page: choosing a slot waits for the player's key or controller button, which
// goes nowhere else; a key another action held leaves it and the page says so; reserved keys
// are refused while it keeps waiting; Escape keeps the old binding; RESET TO DEFAULTS brings
// the game's keys back. Every change is in settings.toml at once and in the game's input.

#include <gtest/gtest.h>

#include <fstream>

#include "flow/ControlsPage.h"
#include "flow/SettingsService.h"
#include "platform/core/ClassInfo.h"
#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/render/Display.h"
#include "platform/ui/PressBinding.h"
#include "platform/ui/UILabel.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

using fl::Action;
using fl::KeyCode;

// The text starts as "?", which stands for neither a key nor an empty slot, so a label the page
// never filled in fails the comparison.
fl::Json Label(const std::string& name) {
  return {{"name", name}, {"components", {{{"type", "UILabel"}, {"text", "?"}}}}};
}

// Runs the page headless on a player folder of its own. The tests compare three views of one set
// of bindings: the labels (Shown), the settings file (Saved) and the service in memory (Current).
class ControlsPageTest : public ::testing::Test {
 protected:
  ControlsPageTest() : file(t.PlayerDir() / "config" / "settings.toml") {
    fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 640, .height = 480});
    // The router takes the display's lists, so the display has to be added first. Both modules and
    // the settings service are in place before the scene with the page is built.
    router = &fl::AddInputRouter(t.rt(), d.Lists(), {.headless = true});
    AddSettingsService(t.rt(), fl::Settings{}, file);
    // The page's rows as the main scene has them: a label under each slot's button.
    fl::Json rows = fl::Json::array();
    for (int a = 0; a < fl::Bindings::kActions; ++a) {
      fl::Json slots = fl::Json::array();
      // The button slot is the last index, hence <=: slots 0 and 1 are the action's two keys and
      // slot 2 its controller button.
      for (int s = 0; s <= ControlsPage::kButtonSlot; ++s)
        slots.push_back(
            {{"name", ControlsPage::SlotName(s)}, {"children", fl::Json::array({Label("Label")})}});
      rows.push_back({{"name", ControlsPage::RowName(static_cast<Action>(a))}, {"children", slots}});
    }
    rows.push_back(Label("Message"));
    t.Build({{"name", "Controls"},
             {"components", {{{"type", "ControlsPage"}, {"message", "./Message"}}}},
             {"children", rows}});
    page = t->FindAny("Controls")->GetComponent<ControlsPage>();
  }
  // Goes through a press binding, as a button in the scene does. The slot is written
  // "action.slot", so "restart.key2" is slot index 1 of Restart.
  void Choose(const std::string& slot) {
    fl::PressBinding{"Controls", "Choose", slot}.Fire(t.rt());
    t.Frames(1);
  }
  // Leaves the key held down. Pressing the same key again needs a KeyUp first, or there is no new
  // press for the game to see.
  void Key(KeyCode key) {
    router->FeedKey(key, true);
    t.Frames(1);
  }
  void KeyUp(KeyCode key) {
    router->FeedKey(key, false);
    t.Frames(1);
  }
  // A wrong path gives "(missing)", so the comparison fails with a readable text instead of the
  // test crashing on a null object.
  std::string Shown(Action a, int slot) {
    fl::SceneObject* o =
        t->FindAny("Controls/" + ControlsPage::RowName(a) + "/" + ControlsPage::SlotName(slot) + "/Label");
    return o ? o->GetComponent<fl::UILabel>()->Text() : "(missing)";
  }
  std::string Message() { return t->FindAny("Controls/Message")->GetComponent<fl::UILabel>()->Text(); }
  // Reads the file anew on each call, so a change that was made only in memory does not show up
  // here.
  fl::Bindings Saved() { return fl::Settings::Load(file, nullptr).bindings; }
  const fl::Bindings& Current() { return t->Module<SettingsService>()->Current().bindings; }

  // Must stay the first member: the constructor takes the path of `file` from it, and members are
  // initialised in the order they are declared.
  TestRuntime t;
  std::filesystem::path file;
  fl::InputRouter* router = nullptr;
  ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ShowsTheBindingsAndRebindsAKeyAndSavesIt) {
  EXPECT_EQ(Shown(Action::Throttle, 0), "UP ARROW");
  EXPECT_EQ(Shown(Action::Throttle, 1), "W");
  EXPECT_EQ(Shown(Action::Throttle, 2), "X");
  EXPECT_EQ(Shown(Action::Restart, 1), "-");
  EXPECT_EQ(Shown(Action::Press, 0), "LEFT CTRL");

  Choose("restart.key2");
  EXPECT_TRUE(page->Waiting());
  EXPECT_EQ(Shown(Action::Restart, 1), "...");
  EXPECT_NE(Message().find("Press a key for RESTART"), std::string::npos) << Message();
  Key(KeyCode::Q);
  // The page's waiting and the router's capture are separate states and have to end together; a
  // capture left on would keep later keys from the game.
  EXPECT_FALSE(page->Waiting());
  EXPECT_FALSE(router->Capturing());
  EXPECT_EQ(Shown(Action::Restart, 1), "Q");
  EXPECT_EQ(Saved().Of(Action::Restart).keys[1], KeyCode::Q);
  // The game never saw the press that was taken, nor its release; its next press is the restart.
  EXPECT_FALSE(t->GetInput().GetKey(KeyCode::Q));
  // The first press was taken by the page, so the key has to go up and down again before the game
  // gets a press of its own.
  KeyUp(KeyCode::Q);
  Key(KeyCode::Q);
  EXPECT_TRUE(t->GetInput().GetActionDown(Action::Restart));
}

// W is Throttle's second key by default. Given to Brake it must leave Throttle, whose slot becomes
// KeyCode::None in the file and "-" on the page.
TEST_F(ControlsPageTest, AConflictIsShownAndTheOldBindingCleared) {
  Choose("brake.key1");
  Key(KeyCode::W);
  EXPECT_EQ(Shown(Action::Brake, 0), "W");
  EXPECT_EQ(Shown(Action::Throttle, 1), "-");
  EXPECT_NE(Message().find("W moved from THROTTLE to BRAKE"), std::string::npos) << Message();
  EXPECT_EQ(Saved().Of(Action::Throttle).keys[1], KeyCode::None);
  EXPECT_EQ(Saved().Of(Action::Brake).keys[0], KeyCode::W);
  // Compares the whole set, so a difference between file and memory in an action not looked at
  // above fails too.
  EXPECT_EQ(Saved(), Current());
  // The game reads it at once: W brakes now.
  KeyUp(KeyCode::W);
  Key(KeyCode::W);
  EXPECT_EQ(t->GetInput().GetAxisRaw("Vertical"), -1);
}

TEST_F(ControlsPageTest, ReservedKeysAreRefusedAndEscapeKeepsTheOldKey) {
  Choose("throttle.key1");
  for (KeyCode k : {KeyCode::F3, KeyCode::F11, KeyCode::F12, KeyCode::P, KeyCode::Tab, KeyCode::Return}) {
    Key(k);
    EXPECT_TRUE(page->Waiting()) << fl::KeyName(k);
    EXPECT_NE(Message().find("is kept for"), std::string::npos) << Message();
    // Released before the next one, so each reserved key is tried by itself.
    KeyUp(k);
  }
  // All six refusals together must have left every binding as it was.
  EXPECT_EQ(Current(), fl::Bindings::Defaults());
  // Waiting for a key, a controller button is not taken.
  router->ControllerButton(3, true);
  EXPECT_TRUE(page->Waiting());
  Key(KeyCode::Escape);
  EXPECT_FALSE(page->Waiting());
  EXPECT_EQ(Shown(Action::Throttle, 0), "UP ARROW");
  EXPECT_EQ(Current(), fl::Bindings::Defaults());
  // The Escape that stopped the waiting did not go back a screen too.
  EXPECT_FALSE(t->GetInput().GetKeyDown(KeyCode::Escape));
  // Both the press and the held state are checked: the key is still physically down here, yet the
  // game must see neither.
  EXPECT_FALSE(t->GetInput().GetKey(KeyCode::Escape));
}

TEST_F(ControlsPageTest, AControllerButtonIsRebound) {
  Choose("restart.button");
  EXPECT_NE(Message().find("controller button for RESTART"), std::string::npos) << Message();
  // A key is ignored while a controller button is awaited, so the waiting goes on and Q is bound
  // to nothing.
  Key(KeyCode::Q);  // not what it waits for
  EXPECT_TRUE(page->Waiting());
  // No frame runs between this call and the next check: the button is taken inside the call
  // itself.
  EXPECT_TRUE(router->ControllerButton(1, true));
  EXPECT_FALSE(page->Waiting());
  EXPECT_EQ(Shown(Action::Restart, 2), "B");
  EXPECT_EQ(Shown(Action::Brake, 2), "-");
  EXPECT_NE(Message().find("B moved from BRAKE to RESTART"), std::string::npos) << Message();
  EXPECT_EQ(Saved().Of(Action::Restart).button, 1);
  // Button 1 was Brake's by default; -1 is how a missing button is stored, shown as "-".
  EXPECT_EQ(Saved().Of(Action::Brake).button, -1);
}

TEST_F(ControlsPageTest, ResetBringsBackTheDefaultsAndLeavingStopsWaiting) {
  Choose("lean_back.key1");
  // D is LeanForward's second key by default, so this changes two actions and the reset has to
  // restore both.
  Key(KeyCode::D);
  ASSERT_NE(Current(), fl::Bindings::Defaults());
  // Starts a new wait so that the reset comes in the middle of one and has to end it as well.
  Choose("throttle.key2");
  fl::PressBinding{"Controls", "ResetToDefaults", nullptr}.Fire(t.rt());
  EXPECT_FALSE(page->Waiting());
  EXPECT_FALSE(router->Capturing());
  EXPECT_EQ(Current(), fl::Bindings::Defaults());
  EXPECT_EQ(Saved(), fl::Bindings::Defaults());
  EXPECT_EQ(Shown(Action::LeanBack, 0), "LEFT ARROW");
  EXPECT_EQ(Shown(Action::LeanForward, 1), "D");
  EXPECT_NE(Message().find("default"), std::string::npos) << Message();

  Choose("checkpoint.key1");
  // Hiding the page must give the keyboard back. Q, pressed next, then reaches the game and does
  // not become the checkpoint key.
  t->FindAny("Controls")->SetActive(false);
  EXPECT_FALSE(router->Capturing());
  Key(KeyCode::Q);
  EXPECT_EQ(Current(), fl::Bindings::Defaults());
  EXPECT_TRUE(t->GetInput().GetKeyDown(KeyCode::Q));
}

TEST_F(ControlsPageTest, UnknownSlotsDoNothing) {
  // In order: an unknown action, a slot past key2, no slot at all, nothing, and a slot without an
  // action.
  for (const char* slot : {"jump.key1", "throttle.key3", "throttle", "", ".key1"}) {
    Choose(slot);
    EXPECT_FALSE(page->Waiting()) << slot;
  }
}

TEST(ControlsPageData, MainSceneSlotsNameActionsOfThePage) {
  std::ifstream in(std::filesystem::path(FLIPLINE_SOURCE_DATA_DIR) / "scenes" / "Main.json");
  fl::Json scene = fl::Json::parse(in);
  std::set<std::string> chosen;
  // A std::function rather than a plain lambda because it calls itself. It goes through every
  // object and array, so a binding is found however deep it sits in the scene.
  std::function<void(const fl::Json&)> walk = [&](const fl::Json& node) {
    if (node.is_object()) {
      if (node.contains("method") && node["object"] == "GUI/Settings/Controls") {
        // The scene names methods as text, which the compiler can't check; a name missing from the
        // class's method table fails here.
        EXPECT_TRUE(fl::ClassOf<ControlsPage>().methods.count(node["method"].get<std::string>())) << node;
        if (node["method"] == "Choose") chosen.insert(node["argument"].get<std::string>());
      }
      for (const auto& [k, v] : node.items()) walk(v);
    } else if (node.is_array()) {
      for (const auto& v : node) walk(v);
    }
  };
  walk(scene);
  std::set<std::string> every;
  for (int a = 0; a < fl::Bindings::kActions; ++a)
    for (const char* slot : {"key1", "key2", "button"})
      every.insert(std::string(fl::Bindings::FileName(static_cast<Action>(a))) + "." + slot);
  // Equality works both ways: it fails when an action's slot has no button in the scene and when a
  // button names a slot that does not exist.
  EXPECT_EQ(chosen, every);
}

}  // namespace
}  // namespace fltest
