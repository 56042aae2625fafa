// The UI toolkit: widgets laid out from reference pixels, presses that fire on release over the
// same widget, bindings by name, presses from the input timeline, and overlays that see presses
// before the game.

#include <gtest/gtest.h>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/input/InputTimeline.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "support/EngineTestRuntime.h"

namespace {

// Records what the widget bindings call, so a test can tell from levels and plays which binding
// ran, in what order and with which argument.
class MenuStub : public fl::Behaviour {
  FL_COMPONENT(MenuStub)

 public:
  static void Describe(fl::ClassBuilder<MenuStub>& c) {
    // These strings are what an onPress entry gives as its method. "NoSuchMethod", used further
    // down, is not among them, so a binding to it calls nothing here.
    c.Method("LoadLevel", &MenuStub::LoadLevel).Method("Play", &MenuStub::Play);
  }
  std::vector<int> levels;
  int plays = 0;
  void LoadLevel(int n) { levels.push_back(n); }
  void Play() { ++plays; }
};

// Counts each press it is offered and claims it only if it lies inside area. The default area is
// empty, so a fresh stub claims nothing by position, and modal can be tested separately from it.
class StubOverlay : public fl::Overlay {
 public:
  bool modal = false;
  fl::PixelRect area{0, 0, 0, 0};
  int presses = 0, escapes = 0;
  float lastX = -1, lastY = -1;
  void DrawOverlay(fl::Canvas&) override {}
  bool OverlayPress(float x, float y) override {
    ++presses;
    lastX = x;
    lastY = y;
    return area.Contains(x, y);
  }
  bool OverlayIsModal() const override { return modal; }
  void OverlayEscape() override { ++escapes; }
};

// A menu: "GUI" with a MenuStub, a canvas (1280 x 720 reference) with two buttons.
struct Menu {
  // The order matters: MenuStub is registered before a scene names it as a component type, and the
  // display exists before the router, which is built on the display's lists.
  explicit Menu(int w = 1280, int h = 720) {
    t->Registry().Register<MenuStub>();
    display = &fl::AddDisplayModule(t.rt(), {.headless = true, .width = w, .height = h});
    input = &fl::AddInputRouter(t.rt(), display->Lists(), {.headless = true});
    input->AddTimelineHandlers(timeline);
    gui = t.Build({{"name", "GUI"}, {"components", fl::Json::array({{{"type", "MenuStub"}}})}})
              ->GetComponent<MenuStub>();
    // Both widgets are anchored to the screen centre (640, 360). "Over" is shifted right by 100
    // and is 100 wide, so it shares x 690..740 with "Play". Its depth of 1 puts it in front there,
    // and its tint has alpha 0.
    t.Build(
        {{"name", "Canvas"},
         {"components", fl::Json::array({{{"type", "UICanvas"}, {"referenceResolution", {1280, 720}}}})},
         {"children",
          {{{"name", "Play"},
            {"components",
             fl::Json::array(
                 {{{"type", "UITexture"},
                   {"anchor", {0.5, 0.5}},
                   {"size", {200, 100}},
                   {"onPress", {{"object", "GUI"}, {"method", "LoadLevel"}, {"argument", 3}}}}})}},
           {{"name", "Over"},
            {"components", fl::Json::array({{{"type", "UITexture"},
                                             {"anchor", {0.5, 0.5}},
                                             {"offset", {100, 0}},
                                             {"size", {100, 100}},
                                             {"depth", 1},
                                             {"tint", {255, 255, 255, 0}},
                                             {"onPress", {{"object", "GUI"}, {"method", "Play"}}}}})}}}}});
  }
  // Entries that are due are applied before the frame is run, so that frame already sees them.
  // Their times are compared with the runtime's own clock, which suits a Menu that has just been
  // made. A failed load leaves this helper only, not the calling test.
  void Run(const std::string& lines, int frames) {
    std::string err;
    ASSERT_TRUE(timeline.LoadText(lines, "test", err)) << err;
    for (int i = 0; i < frames; ++i) {
      timeline.ApplyDue(t.rt(), t->Time());
      t->Frame(1.0 / 60.0);
    }
  }
  // Makes two timeline lines, button down at one point and up at another 0.05 s later. That is
  // three frames at 60 per second, so press and release do not fall into the same frame.
  static std::string Click(double at, float x, float y, float upX, float upY) {
    auto ms = [](double tt, float px, float py, bool down) {
      return "{\"t\":" + std::to_string(tt) + ",\"mouse\":{\"x\":" + std::to_string(px) +
             ",\"y\":" + std::to_string(py) + ",\"button\":0,\"down\":" + (down ? "true" : "false") + "}}\n";
    };
    return ms(at, x, y, true) + ms(at + 0.05, upX, upY, false);
  }
  // Declared first and therefore destroyed last. The raw pointers below own nothing and refer to
  // modules and components living in this runtime.
  fltest::EngineTestRuntime t;
  fl::InputTimeline timeline;
  fl::Display* display = nullptr;
  fl::InputRouter* input = nullptr;
  MenuStub* gui = nullptr;
};

TEST(UITextureTest, LaysWidgetsOutInReferencePixelsScaledToTheScreen) {
  // Worked by hand: 1920 x 1080 gives a scale of 1.5, so the width is 300 and x is 960 - 150 =
  // 810. At 1024 x 768 the scale is 768/720 by height but 0.8 by width. At 2560 x 720 the ratios
  // are 2 and 1, and a match of 0.5 gives their geometric mean, 1.4142, not 1.5.
  struct Case {
    int w, h;
    float match;
    fl::Rect expected;
  } cases[] = {
      // anchor (0.5, 0), pivot (0.5, 0), offset (0, 20), size 200 x 100
      {1280, 720, 1, {540, 20, 200, 100}},
      {1920, 1080, 1, {810, 30, 300, 150}},
      {1024, 768, 1, {512 - 106.6667f, 21.3333f, 213.3333f, 106.6667f}},  // by height
      {1024, 768, 0, {432, 16, 160, 80}},                                 // by width
      {2560, 720, 0.5f, {1280 - 141.4214f, 28.2843f, 282.8427f, 141.4214f}},
  };
  for (const Case& c : cases) {
    // The reference resolution is left at its default, and the expected numbers hold only if that
    // is 1280 x 720.
    fl::UICanvas canvas;
    canvas.matchWidthOrHeight = c.match;
    float s = canvas.ScaleFor(c.w, c.h);
    fl::Rect r = fl::UIWidget::Layout({0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 100}, s, c.w, c.h);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
}

TEST(UITextureTest, AClickFiresTheBindingByNameOnReleaseOverTheSameWidget) {
  Menu m;
  // Play spans x 540..740, y 310..410; the transparent "Over" widget sits on top at x 690..790.
  m.Run(Menu::Click(0, 600, 360, 610, 350) +        // down and up on Play
            Menu::Click(0.2, 600, 360, 600, 100) +  // released off the widget: nothing
            Menu::Click(0.4, 600, 100, 600, 360) +  // pressed off it, released on it: nothing
            Menu::Click(0.6, 720, 360, 720, 360),   // the top-most widget takes it, even when clear
        60);
  // A single 3 also shows that the last click, at x 720 where both widgets lie, did not reach Play
  // as well.
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});
  EXPECT_EQ(m.gui->plays, 1);
}

TEST(UITextureTest, APictureThatIsNoRaycastTargetLetsTheClickThroughToTheWidgetBelow) {
  Menu m;
  m.t->FindAny("Canvas/Over")->GetComponent<fl::UITexture>()->raycastTarget = false;
  m.Run(Menu::Click(0, 720, 360, 720, 360) +       // where "Over" lies on Play: Play takes it
            Menu::Click(0.2, 770, 360, 770, 360),  // on "Over" alone: nothing takes it
        30);
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});
  EXPECT_EQ(m.gui->plays, 0);
}

TEST(UITextureTest, UnknownNamesAndInactiveWidgetsDoNothing) {
  Menu m;
  auto* play = m.t->FindAny("Canvas/Play")->GetComponent<fl::UITexture>();
  // The two entries that cannot be resolved come first on purpose: the 5 arrives only if a failed
  // binding does not end the list.
  play->onPress = {{"GUI", "NoSuchMethod", nullptr}, {"Nobody", "LoadLevel", 1}, {"GUI", "LoadLevel", 5}};
  m.Run(Menu::Click(0, 600, 360, 600, 360), 10);
  EXPECT_EQ(m.gui->levels, std::vector<int>{5});
  // Counts presses of the widget, not bindings: one click with three entries is still 1.
  EXPECT_EQ(play->PressCount(), 1);
  m.t->FindAny("Canvas/Over")->SetActive(false);
  play->onPress = {{"GUI", "LoadLevel", 7}};
  m.t.Frames(1);
  // Button events carry no position, so the pointer has to be moved first. No frame runs between
  // here and the checks, so the binding must fire inside the release call itself.
  m.input->FeedMouseMove({720, 360});  // where "Over" was: Play now takes it
  m.input->FeedMouseButton(0, true);
  m.input->FeedMouseButton(0, false);
  EXPECT_EQ(m.gui->levels, (std::vector<int>{5, 7}));
  EXPECT_EQ(m.gui->plays, 0);
}

TEST(UITextureTest, TouchesPressOnReleaseInsideToo) {
  Menu m;
  // Touch 0 drifts by (20, 10) but ends inside Play, which gives the one 3. Touch 1 is cancelled
  // at a point still inside Play, so it is the phase and not the position that keeps it from
  // firing.
  m.Run(
      "{\"t\":0,\"touch\":{\"id\":0,\"phase\":\"began\",\"x\":600,\"y\":360}}\n"
      "{\"t\":0.05,\"touch\":{\"id\":0,\"phase\":\"moved\",\"x\":620,\"y\":370}}\n"
      "{\"t\":0.1,\"touch\":{\"id\":0,\"phase\":\"ended\",\"x\":620,\"y\":370}}\n"
      "{\"t\":0.2,\"touch\":{\"id\":1,\"phase\":\"began\",\"x\":600,\"y\":360}}\n"
      "{\"t\":0.3,\"touch\":{\"id\":1,\"phase\":\"canceled\",\"x\":600,\"y\":360}}\n",
      30);
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});
}

TEST(UITextureTest, TimelinePressesReachOnlyActiveWidgets) {
  Menu m;
  m.t->FindAny("Canvas/Over")->SetActive(false);
  // A press entry names its target by path instead of by position. The last three entries fail for
  // different reasons, and each must leave its own message in the log.
  m.Run(
      "{\"t\":0,\"press\":\"Canvas/Play\"}\n"
      "{\"t\":0.1,\"press\":\"Canvas/Over\"}\n"
      "{\"t\":0.2,\"press\":\"Canvas/Missing\"}\n"
      "{\"t\":0.3,\"press\":\"GUI\"}\n",
      30);
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});
  EXPECT_EQ(m.gui->plays, 0);
  EXPECT_TRUE(m.t->Log().Contains("press: \"Canvas/Over\" is not active"));
  EXPECT_TRUE(m.t->Log().Contains("press: no object \"Canvas/Missing\""));
  EXPECT_TRUE(m.t->Log().Contains("press: \"GUI\" has no texture widget that takes presses"));
}

TEST(UITextureTest, OverlaysSeePressesFirstAndAModalOneTakesEverything) {
  Menu m;
  StubOverlay banner;
  banner.area = {0, 620, 1280, 100};  // a strip along the top (window pixels from the top)
  m.display->AddOverlay(&banner);
  // Overlays get y counted from the other edge, as 719 - y. The first click arrives at 669, inside
  // the banner's 620..720, and the second at 359, outside it, so that one goes on to Play.
  m.Run(Menu::Click(0, 600, 50, 600, 50) + Menu::Click(0.2, 600, 360, 600, 360), 20);
  EXPECT_EQ(banner.presses, 2);
  EXPECT_FLOAT_EQ(banner.lastY, 719 - 360);       // handed over from the top-left corner
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});  // the second click was not the banner's

  StubOverlay ad;
  // Its area stays empty, so OverlayPress returns false each time. Being modal is the only thing
  // that holds the presses back.
  ad.modal = true;
  m.display->AddOverlay(&ad);
  bool sawMouse = false, sawEscape = false;
  std::string err;
  ASSERT_TRUE(m.timeline.LoadText(Menu::Click(0, 600, 360, 600, 360) + "{\"t\":0.1,\"key\":\"Escape\"}\n" +
                                      "{\"t\":0.15,\"press\":\"Canvas/Play\"}\n",
                                  "modal", err));
  // The clock has already run for 20 frames, about a third of a second. Without this base all the
  // new entries, the latest at 0.15, would be overdue in the first pass.
  double start = m.t->Time();
  for (int i = 0; i < 20; ++i) {
    m.timeline.ApplyDue(m.t.rt(), m.t->Time() - start);
    m.t->Frame(1.0 / 60.0);
    // Looked at after each frame and remembered, because a check after the loop would miss a
    // button or key that went down in an earlier frame.
    sawMouse = sawMouse || m.t->GetInput().GetMouseButtonDown(0);
    sawEscape = sawEscape || m.t->GetInput().GetKeyDown(fl::KeyCode::Escape);
  }
  // The release is not offered as a press of its own, otherwise this would be 3.
  EXPECT_EQ(ad.presses, 2);  // the click and the scripted press
  EXPECT_EQ(ad.escapes, 1);
  EXPECT_EQ(banner.presses, 2);  // nothing got past the modal overlay
  EXPECT_FALSE(sawMouse);
  EXPECT_FALSE(sawEscape);
  EXPECT_EQ(m.gui->levels, std::vector<int>{3});
  // The display was given pointers to stubs on this stack frame, which are destroyed before m, so
  // both are taken out while they still exist.
  m.display->RemoveOverlay(&ad);
  m.display->RemoveOverlay(&banner);
}

TEST(UITextureTest, LabelsTakeTextAtRunTime) {
  Menu m;
  fl::SceneObject* o =
      m.t.Build({{"name", "Label"}, {"components", fl::Json::array({{{"type", "UILabel"}, {"text", "1"}}})}});
  auto* label = o->GetComponent<fl::UILabel>();
  EXPECT_EQ(label->Text(), "1");
  label->SetText("12");
  EXPECT_EQ(label->Text(), "12");
  // Calls the setter through its registered name with a string argument, the way a binding would,
  // and must have the same effect as the direct call above.
  EXPECT_TRUE(m.t->CallByName(*label, "SetText", "LEVEL 4"));
  EXPECT_EQ(label->Text(), "LEVEL 4");
}

}  // namespace
