// What the level select of the main scene tells the player: a press on a locked level shakes
// the button and says which level opens it, an open level still just starts, and the page
// arrows are greyed where they lead nowhere.

#include <gtest/gtest.h>

#include "flow/LevelButtonScript.h"
#include "flow/MenuManager.h"
#include "flow/PageArrow.h"
#include "platform/render/Display.h"
#include "platform/render/PopupText.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

// Each test opens the main scene's level select at a chosen progress and presses its widgets
// directly. No ad loads, so none can come between a press and its check.
class LevelSelectFeedback : public ::testing::Test {
 protected:
  LevelSelectFeedback() {
    // The controller's run state is static and outlives the runtime, so it is reset both here and
    // in the destructor to keep tests from affecting one another.
    Motorcycle_Controller::ResetRunState();
    fl::AdSettings ads;
    ads.fill = fl::AdFill::NoFill;
    fl::AddAdModule(t.rt(), ads);
  }
  ~LevelSelectFeedback() override { Motorcycle_Controller::ResetRunState(); }

  // The main scene with the level select showing, "levelMax" at `levelMax`.
  MenuManager& Open(int levelMax) {
    // Stored before the scene loads, so the buttons start out from this progress. Calling Open
    // again loads the scene anew, so widgets have to be looked up again afterwards.
    t->Store().SetInt("levelMax", levelMax);
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(1);
    MenuManager* m = MenuManager::Instance.Get();
    EXPECT_NE(m, nullptr);
    // Switches the screens directly, without going through the main menu's own way to the level
    // select.
    t->FindAny("GUI/MainMenu")->SetActive(false);
    t->FindAny("GUI/LevelSelect")->SetActive(true);
    t.Frames(1);
    return *m;
  }
  // Seven levels to a page: level 7 gives (7 - 1) / 7 + 1 = 1, level 8 gives 2 and level 15 gives
  // 3.
  static std::string ButtonPath(int level) {
    return "GUI/LevelSelect/Page" + std::to_string((level - 1) / 7 + 1) + "/Level" + std::to_string(level);
  }
  // The path must name an object with a UITexture; the result is dereferenced without a check.
  fl::UITexture& Widget(const std::string& path) { return *t->FindAny(path)->GetComponent<fl::UITexture>(); }
  fl::PopupText& Message() {
    return *t->FindAny("GUI/LevelSelect/LockedMessage")->GetComponent<fl::PopupText>();
  }
  // Shows the page of a level through the page arrows, as a player would.
  void ShowPageOf(MenuManager& m, int level) {
    // The level has to lie on pages 1 to 3. Next stays on page 3 once there, so the loop below
    // would never reach a higher page.
    const int page = (level - 1) / 7 + 1;
    while (m.LevelPage < page) Widget("GUI/LevelSelect/Next").Press();
    while (m.LevelPage > page) Widget("GUI/LevelSelect/Previous").Press();
    t.Frames(1);
  }
  fltest::TestRuntime t;
};

TEST_F(LevelSelectFeedback, ALockedLevelSaysWhichLevelOpensIt) {
  struct Case {
    int levelMax;
    int pressed;
    const char* says;  // null: the level is open and starts
  };
  // The message names the level just before the pressed one, not the furthest one reached: with
  // levelMax 1, level 20 asks for level 19. A level equal to levelMax is open, so 6 starts at
  // levelMax 6 while 7 is locked.
  const Case cases[] = {
      {1, 2, "FINISH LEVEL 1 TO OPEN"},
      {1, 3, "FINISH LEVEL 2 TO OPEN"},
      {1, 8, "FINISH LEVEL 7 TO OPEN"},
      {1, 20, "FINISH LEVEL 19 TO OPEN"},
      {6, 7, "FINISH LEVEL 6 TO OPEN"},
      {6, 15, "FINISH LEVEL 14 TO OPEN"},
      {12, 13, "FINISH LEVEL 12 TO OPEN"},
      {6, 6, nullptr},
      {1, 1, nullptr},
      {21, 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("levelMax " + std::to_string(c.levelMax) + ", level " + std::to_string(c.pressed));
    MenuManager& m = Open(c.levelMax);
    ShowPageOf(m, c.pressed);
    const std::string path = ButtonPath(c.pressed);
    fl::UITexture& button = Widget(path);
    // Taken before the press, as the shake moves this very offset.
    const fl::Vector2 home = button.offset;
    button.Press();
    // Three frames, about 0.05 s, land in the middle of the shake, where the button is off its
    // place.
    t.Frames(3);
    auto* script = t->FindAny(path)->GetComponent<LevelButtonScript>();
    if (c.says) {
      EXPECT_TRUE(Message().Showing());
      EXPECT_EQ(Message().Text(), c.says);
      EXPECT_TRUE(script->Shaking());
      EXPECT_NE(button.offset.x, home.x) << "the button shakes";
      // The shake is sideways only, so y must not change at all.
      EXPECT_EQ(button.offset.y, home.y);
      EXPECT_TRUE(t->FindAny(path + "/Lock")->ActiveSelf()) << "still locked";
      EXPECT_EQ(m.PlacedLevelName(), "") << "nothing starts";
      EXPECT_TRUE(t->FindAny("GUI/LevelSelect")->ActiveInHierarchy());
      // The shake is over within about half a second, while the message stays longer; it is
      // checked some three seconds after the press.
      t.Seconds(0.5);
      EXPECT_FALSE(script->Shaking());
      EXPECT_EQ(button.offset, home) << "back in its place";
      t.Seconds(2.5);
      EXPECT_FALSE(Message().Showing()) << "the message goes by itself";
    } else {
      EXPECT_FALSE(Message().Showing());
      EXPECT_FALSE(script->Shaking());
      // The placed level carries the name of its prefab with "(Clone)" added, as in
      // "Level6(Clone)"; an empty name means no level was placed.
      EXPECT_EQ(m.PlacedLevelName(), "Level" + std::to_string(c.pressed) + "(Clone)")
          << "an open level starts";
      EXPECT_EQ(m._LevelNumber, c.pressed);
      EXPECT_FALSE(t->FindAny("GUI/LevelSelect")->ActiveInHierarchy());
    }
  }
}

TEST_F(LevelSelectFeedback, LeavingThePageMidShakeLeavesTheButtonInPlaceAndTheMessageGoes) {
  MenuManager& m = Open(1);
  fl::UITexture& button = Widget(ButtonPath(4));
  const fl::Vector2 home = button.offset;
  button.Press();
  t.Frames(2);
  // Makes sure the shake is under way; otherwise finding the button at home after the page turn
  // would show nothing.
  ASSERT_NE(button.offset, home);
  ASSERT_TRUE(Message().Showing());
  Widget("GUI/LevelSelect/Next").Press();  // page 1 goes away mid-shake
  ASSERT_EQ(m.LevelPage, 2);
  // No frame has run since the press on Next, so the page turn itself has to put the button back
  // and hide the message.
  EXPECT_EQ(button.offset, home);
  EXPECT_FALSE(Message().Showing()) << "no word about level 4 under page 2";
  // Closing the level select takes the message with it.
  Widget(ButtonPath(9)).Press();
  ASSERT_TRUE(Message().Showing());
  t->FindAny("GUI/LevelSelect")->SetActive(false);
  // Off and on again with no frame between, so the message can't have run out by itself: closing
  // the screen has to clear it.
  t->FindAny("GUI/LevelSelect")->SetActive(true);
  EXPECT_FALSE(Message().Showing());
  // There is no level 0 to finish, so level 1 gets a text without a number.
  EXPECT_EQ(LevelButtonScript::LockedText(1), "LOCKED") << "only the first start opens level 1";
}

// Each level button holds its level's picture, dark under the lock until the level opens; a
// click on the picture or the lock is a press on the button.
TEST_F(LevelSelectFeedback, ButtonsShowTheirLevelsPictureDarkWhileLocked) {
  // The display's lists are needed further down to ask which widget a click at a given point would
  // press.
  fl::Display& display = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 1280, .height = 720});
  MenuManager& m = Open(8);
  // The first and last levels of pages, along with 8 and 9 on either side of the limit set by
  // levelMax 8.
  for (int level : {1, 7, 8, 9, 14, 15, 20}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShowPageOf(m, level);
    const std::string path = ButtonPath(level);
    fl::UITexture& picture = Widget(path + "/Picture");
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->Width(), 192);
    EXPECT_EQ(picture.texture->Height(), 108);
    const bool open = level <= 8;
    // White leaves the picture's colours as they are. Any other tint counts as dark here, so the
    // exact shade can change without breaking the test.
    EXPECT_EQ(picture.Tint() == (fl::Color32{255, 255, 255, 255}), open);
    EXPECT_EQ(t->FindAny(path + "/Lock")->ActiveSelf(), !open);
    fl::UITexture& button = Widget(path);
    for (const char* piece : {"/Picture", "/Lock"}) {
      // An open level's lock is hidden and takes no clicks, so only the picture is tried there.
      if (!t->FindAny(path + piece)->ActiveInHierarchy()) continue;
      const fl::Rect r = Widget(path + piece).ScreenRect();
      // The centre of the piece must resolve to the button itself; a picture or lock that took the
      // press would keep the level from starting.
      EXPECT_EQ(display.Lists().PressableAt(r.x + r.width / 2, r.y + r.height / 2), &button) << piece;
    }
    // The picture and the lock stay inside the frame.
    const fl::Rect frame = button.ScreenRect(), inner = picture.ScreenRect();
    EXPECT_GE(inner.x, frame.x);
    EXPECT_GE(inner.y, frame.y);
    EXPECT_LE(inner.x + inner.width, frame.x + frame.width);
    EXPECT_LE(inner.y + inner.height, frame.y + frame.height);
  }
}

TEST_F(LevelSelectFeedback, PageArrowsAreGreyedWhereTheyLeadNowhere) {
  MenuManager& m = Open(1);
  fl::UITexture& previous = Widget("GUI/LevelSelect/Previous");
  fl::UITexture& next = Widget("GUI/LevelSelect/Next");
  const fl::Color32 lit{210, 225, 255, 255};
  const fl::Color32 grey = previous.Object().GetComponent<PageArrow>()->greyedTint;
  // If the two tints were equal, the checks below could not tell a greyed arrow from a lit one.
  ASSERT_NE(grey, lit);
  struct Case {
    const char* press;  // null: as the level select opens
    int page;
    bool previousGreyed, nextGreyed;
  };
  // The steps run in order on one scene, each from the page the last one left. The second
  // Previous-on-1 and Next-on-3 kinds of press must leave the page unchanged.
  const Case cases[] = {
      {nullptr, 1, true, false},    {"Previous", 1, true, false}, {"Next", 2, false, false},
      {"Next", 3, false, true},     {"Next", 3, false, true},     {"Previous", 2, false, false},
      {"Previous", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press ? c.press : "opened") + " to page " + std::to_string(c.page));
    if (c.press) Widget(std::string("GUI/LevelSelect/") + c.press).Press();
    // The tints are read after a frame, which gives the arrows time to follow the page.
    t.Frames(1);
    EXPECT_EQ(m.LevelPage, c.page);
    EXPECT_EQ(previous.Tint(), c.previousGreyed ? grey : lit);
    EXPECT_EQ(next.Tint(), c.nextGreyed ? grey : lit);
  }
}

TEST_F(LevelSelectFeedback, AnArrowIsGreyedExactlyWhenItsPageTurnChangesNothing) {
  MenuManager& m = Open(1);
  // Goes beyond the real pages 1 to 3 on both sides, so the arrow's rule and the page turn must
  // agree on odd values too.
  for (int page = -1; page <= 6; ++page) {
    for (int direction : {-1, 1}) {
      SCOPED_TRACE("page " + std::to_string(page) + ", direction " + std::to_string(direction));
      m.LevelPage = page;
      if (direction > 0)
        m.NextPage();
      else
        m.LastPage();
      // Leads is compared with what the turn really did: from page 1 forward the page becomes 2,
      // so it must be true; from page 3 forward it stays 3, so it must be false.
      EXPECT_EQ(PageArrow::Leads(page, direction), m.LevelPage != page);
    }
  }
}

}  // namespace
}  // namespace fltest
