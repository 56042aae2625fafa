// A game controller in the menus: the focus walks the buttons on screen by direction, A presses
// the focused one, B works as Escape, and none of it reaches the game while a ride is under way.
// Also the app's F3 key for the debug overlay and where F12's screenshots go.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/Display.h"
#include "platform/render/ScreenshotFolder.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/UITexture.h"
#include "support/EngineTestRuntime.h"

namespace {

class Presses : public fl::Behaviour {
  FL_COMPONENT(Presses)
 public:
  static void Describe(fl::ClassBuilder<Presses>& c) { c.Method("Hit", &Presses::Hit); }
  std::vector<int> hits;
  void Hit(int n) { hits.push_back(n); }
};

fl::Json Button(const std::string& name, float x, float y, int n, bool pressable = true) {
  fl::Json press =
      pressable ? fl::Json{{"object", "Log"}, {"method", "Hit"}, {"argument", n}} : fl::Json::array();
  return {{"name", name},
          {"components", fl::Json::array({{{"type", "UITexture"},
                                           {"anchor", {0.5, 0.5}},
                                           {"offset", {x, y}},
                                           {"size", {120, 60}},
                                           {"onPress", press}}})}};
}

// A 2 x 2 grid of buttons under a title picture that does nothing when pressed:
//   Top (0, 150: no bindings)
//   A (-200, 50)   B (200, 50)
//   C (-200, -50)  D (200, -50)
struct Grid {
  Grid() {
    t->Registry().Register<Presses>();
    display = &fl::AddDisplayModule(t.rt(), {.headless = true, .width = 1280, .height = 720});
    input = &fl::AddInputRouter(t.rt(), display->Lists(), {.headless = true});
    log = t.Build({{"name", "Log"}, {"components", fl::Json::array({{{"type", "Presses"}}})}})
              ->GetComponent<Presses>();
    t.Build({{"name", "Canvas"},
             {"components", fl::Json::array({{{"type", "UICanvas"}, {"referenceResolution", {1280, 720}}}})},
             {"children", fl::Json::array({Button("Top", 0, 150, 0, false), Button("A", -200, 50, 1),
                                           Button("B", 200, 50, 2), Button("C", -200, -50, 3),
                                           Button("D", 200, -50, 4)})}});
    t.Frames(1);
  }
  std::string Focused() {
    fl::UITexture* f = input->Focus().Focused();
    return f ? f->Object().Name() : "none";
  }
  fltest::EngineTestRuntime t;
  fl::Display* display = nullptr;
  fl::InputRouter* input = nullptr;
  Presses* log = nullptr;
};

TEST(MenuFocusTest, TheFocusWalksButtonsByDirectionAndAPressesIt) {
  Grid g;
  EXPECT_EQ(g.input->Focus().Candidates().size(), 4u);  // the title is no button
  EXPECT_EQ(g.Focused(), "none");
  // The first A only shows the focus, on the top-left button.
  EXPECT_TRUE(g.input->ControllerButton(0, true));
  g.input->ControllerButton(0, false);
  EXPECT_EQ(g.Focused(), "A");
  EXPECT_TRUE(g.log->hits.empty());

  struct Step {
    int dx, dy;
    const char* lands;
  };
  for (Step s : {Step{1, 0, "B"}, Step{1, 0, "B"}, Step{0, -1, "D"}, Step{-1, 0, "C"}, Step{0, 1, "A"},
                 Step{0, 1, "A"}}) {
    EXPECT_TRUE(g.input->ControllerNavigate(s.dx, s.dy));
    EXPECT_EQ(g.Focused(), s.lands) << s.dx << "," << s.dy;
  }
  g.input->ControllerNavigate(1, 0);
  g.input->ControllerButton(0, true);
  g.input->ControllerButton(0, false);
  EXPECT_EQ(g.log->hits, std::vector<int>{2});

  // A focused button that goes away takes the focus with it.
  g.t->FindAny("Canvas/B")->SetActive(false);
  g.t.Frames(1);
  EXPECT_EQ(g.Focused(), "none");
}

// A banner slot waits for its picture fully transparent: the focus passes it by, and a focused
// button that turns invisible loses the focus.
TEST(MenuFocusTest, InvisibleButtonsAreNotChosen) {
  Grid g;
  auto* b = g.t->FindAny("Canvas/B")->GetComponent<fl::UITexture>();
  b->SetTint({255, 255, 255, 0});
  EXPECT_EQ(g.input->Focus().Candidates().size(), 3u);
  g.input->ControllerButton(0, true);
  g.input->ControllerButton(0, false);
  EXPECT_EQ(g.Focused(), "A");
  EXPECT_TRUE(g.input->ControllerNavigate(1, 0));
  EXPECT_NE(g.Focused(), "B");

  b->SetTint({255, 255, 255, 255});
  for (int i = 0; i < 4 && g.Focused() != "A"; ++i) {
    g.input->ControllerNavigate(0, 1);
    g.input->ControllerNavigate(-1, 0);
  }
  ASSERT_EQ(g.Focused(), "A");
  EXPECT_TRUE(g.input->ControllerNavigate(1, 0));
  EXPECT_EQ(g.Focused(), "B");
  b->SetTint({255, 255, 255, 0});
  EXPECT_EQ(g.Focused(), "none");
}

TEST(MenuFocusTest, DuringARideTheControllerGoesToTheGame) {
  Grid g;
  bool riding = true;
  g.input->SetMenusUp([&] { return !riding; });
  EXPECT_FALSE(g.input->ControllerNavigate(1, 0));
  EXPECT_FALSE(g.input->ControllerButton(0, true));  // A and B stay joystick buttons
  EXPECT_FALSE(g.input->ControllerButton(1, true));
  EXPECT_FALSE(g.input->ControllerButton(1, false));
  g.t.Frames(1);
  EXPECT_FALSE(g.t->GetInput().GetKeyDown(fl::KeyCode::Escape));

  riding = false;
  EXPECT_TRUE(g.input->ControllerButton(1, true));  // B is Escape in menus
  g.t.Frames(1);
  EXPECT_TRUE(g.t->GetInput().GetKeyDown(fl::KeyCode::Escape));
  EXPECT_TRUE(g.input->ControllerButton(1, false));
  g.t.Frames(1);
  EXPECT_FALSE(g.t->GetInput().GetKey(fl::KeyCode::Escape));
}

// The keyboard moves the same focus: the arrows by direction, Tab in reading order (Shift+Tab
// back, round the ends), Enter, keypad Enter (the feed maps it to Enter) and Space press it.
TEST(MenuFocusTest, TheKeyboardWalksTheFocusAndEnterPressesIt) {
  Grid g;
  auto tap = [&](fl::KeyCode k) {
    g.input->FeedKey(k, true);
    g.input->FeedKey(k, false);
  };
  struct Step {
    std::vector<fl::KeyCode> keys;  // held in order, then let go
    const char* lands;
  };
  using K = fl::KeyCode;
  const std::vector<Step> steps = {
      {{K::DownArrow}, "A"},  // the first key only shows the focus
      {{K::RightArrow}, "B"},
      {{K::RightArrow}, "B"},
      {{K::DownArrow}, "D"},
      {{K::LeftArrow}, "C"},
      {{K::UpArrow}, "A"},
      {{K::Tab}, "B"},
      {{K::Tab}, "C"},
      {{K::Tab}, "D"},
      {{K::Tab}, "A"},
      {{K::LeftShift, K::Tab}, "D"},
      {{K::RightShift, K::Tab}, "C"},
      {{K::UpArrow}, "A"},
  };
  for (const Step& s : steps) {
    for (K k : s.keys) g.input->FeedKey(k, true);
    for (K k : s.keys) g.input->FeedKey(k, false);
    EXPECT_EQ(g.Focused(), s.lands) << fl::KeyName(s.keys.back());
  }
  EXPECT_TRUE(g.log->hits.empty());
  tap(K::Return);
  tap(K::RightArrow);
  tap(K::Space);
  EXPECT_EQ(g.log->hits, (std::vector<int>{1, 2}));
  // The game saw none of the menu's keys, the shifts it did.
  g.t.Frames(1);
  for (K k : {K::UpArrow, K::DownArrow, K::LeftArrow, K::RightArrow, K::Tab, K::Return, K::Space}) {
    EXPECT_FALSE(g.t->GetInput().GetKeyDown(k)) << fl::KeyName(k);
    EXPECT_FALSE(g.t->GetInput().GetKeyUp(k)) << fl::KeyName(k);
  }
  EXPECT_TRUE(g.t->GetInput().GetKeyUp(K::LeftShift));
}

// The real keyboard's keys come the same way: the keypad's Enter is Enter, and a key held down
// long enough to repeat moves the focus once.
TEST(MenuFocusTest, TheWindowsKeysReachTheMenus) {
  Grid g;
  fl::SdlInputFeed feed(*g.input, g.t->GetInput(), /*openDevices=*/false);
  auto key = [&](SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    feed.Handle(e);
  };
  key(SDLK_KP_ENTER, true);
  key(SDLK_KP_ENTER, false);
  EXPECT_EQ(g.Focused(), "A");
  key(SDLK_TAB, true);
  key(SDLK_TAB, true, /*repeat=*/true);
  key(SDLK_TAB, false);
  EXPECT_EQ(g.Focused(), "B");
  key(SDLK_DOWN, true);
  key(SDLK_DOWN, false);
  EXPECT_EQ(g.Focused(), "D");
  key(SDLK_KP_ENTER, true);
  key(SDLK_KP_ENTER, false);
  key(SDLK_UP, true);
  key(SDLK_UP, false);
  key(SDLK_RETURN, true);
  key(SDLK_RETURN, false);
  EXPECT_EQ(g.log->hits, (std::vector<int>{4, 2}));
}

TEST(MenuFocusTest, EnterFirstShowsTheFocusAndSpaceWaitsForIt) {
  Grid g;
  // Space with no focus showing goes on to the game (it also leaves a finished level).
  g.input->FeedKey(fl::KeyCode::Space, true);
  g.t.Frames(1);
  EXPECT_TRUE(g.t->GetInput().GetKeyDown(fl::KeyCode::Space));
  EXPECT_EQ(g.Focused(), "none");
  g.input->FeedKey(fl::KeyCode::Space, false);
  g.input->FeedKey(fl::KeyCode::Return, true);
  g.input->FeedKey(fl::KeyCode::Return, false);
  EXPECT_EQ(g.Focused(), "A");
  EXPECT_TRUE(g.log->hits.empty());
  g.input->FeedKey(fl::KeyCode::Return, true);
  g.input->FeedKey(fl::KeyCode::Return, false);
  EXPECT_EQ(g.log->hits, std::vector<int>{1});
}

// While riding the arrows, R, C and Escape are the bike's and the run's, though the head-up
// display has buttons; once a menu is up the arrows are the menu's, and a key held from the ride
// is still let go in the game.
TEST(MenuFocusTest, WhileRidingTheKeysGoToTheGame) {
  Grid g;
  bool riding = true;
  g.input->SetMenusUp([&] { return !riding; });
  using K = fl::KeyCode;
  const std::vector<K> rideKeys = {K::UpArrow, K::DownArrow, K::LeftArrow, K::RightArrow, K::R,
                                   K::C,       K::Escape,    K::Return,    K::Tab,        K::Space};
  for (K k : rideKeys) g.input->FeedKey(k, true);
  g.t.Frames(1);
  for (K k : rideKeys) EXPECT_TRUE(g.t->GetInput().GetKeyDown(k)) << fl::KeyName(k);
  EXPECT_EQ(g.Focused(), "none");

  riding = false;  // a crash: the game-over screen is up, the keys of the ride still held
  for (K k : rideKeys) g.input->FeedKey(k, false);
  g.t.Frames(1);
  for (K k : rideKeys) {
    EXPECT_TRUE(g.t->GetInput().GetKeyUp(k)) << fl::KeyName(k);
    EXPECT_FALSE(g.t->GetInput().GetKey(k)) << fl::KeyName(k);
  }
  EXPECT_EQ(g.Focused(), "none");
  g.input->FeedKey(K::LeftArrow, true);
  g.input->FeedKey(K::LeftArrow, false);
  g.t.Frames(1);
  EXPECT_EQ(g.Focused(), "A");
  EXPECT_FALSE(g.t->GetInput().GetKeyDown(K::LeftArrow));
  EXPECT_FALSE(g.t->GetInput().GetKeyUp(K::LeftArrow));

  // A menu key pressed in the menus and let go once the ride is on stays the menu's.
  g.input->FeedKey(K::DownArrow, true);
  riding = true;
  g.input->FeedKey(K::DownArrow, false);
  g.t.Frames(1);
  EXPECT_FALSE(g.t->GetInput().GetKeyUp(K::DownArrow));
}

// A screen with no buttons (the loading screen) leaves the arrows to the game.
TEST(MenuFocusTest, AScreenWithoutButtonsLeavesTheKeysAlone) {
  Grid g;
  for (const char* b : {"Canvas/A", "Canvas/B", "Canvas/C", "Canvas/D"}) g.t->FindAny(b)->SetActive(false);
  g.t.Frames(1);
  g.input->FeedKey(fl::KeyCode::RightArrow, true);
  g.input->FeedKey(fl::KeyCode::Return, true);
  g.t.Frames(1);
  EXPECT_TRUE(g.t->GetInput().GetKeyDown(fl::KeyCode::RightArrow));
  EXPECT_TRUE(g.t->GetInput().GetKeyDown(fl::KeyCode::Return));
}

TEST(MenuFocusTest, F3ShowsTheDebugNumbersAndF12WritesAScreenshot) {
  Grid g;
  fl::Application::BindAppKeys(g.t.rt(), nullptr);
  g.input->FeedKey(fl::KeyCode::F3, true);
  g.input->FeedKey(fl::KeyCode::F3, false);
  EXPECT_TRUE(g.display->DebugOverlayShown());
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(g.display->Capture(rgba, w, h));  // draws the overlay and fills its numbers
  EXPECT_EQ(g.display->Debug().Get().widgets, 5);
  std::vector<std::string> lines = g.display->Debug().Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("frame"), std::string::npos);
  EXPECT_NE(lines[1].find("physics"), std::string::npos);
  EXPECT_NE(lines[3].find("5 widgets"), std::string::npos);

  // HOME without a Pictures folder: the screenshot goes to the player's folder.
  const char* home = std::getenv("HOME");
  std::string keep = home ? home : "";
  setenv("HOME", g.t.PlayerDir().c_str(), 1);
  std::filesystem::path shot = g.display->TakeScreenshot();
  if (home)
    setenv("HOME", keep.c_str(), 1);
  else
    unsetenv("HOME");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(shot.parent_path(), g.t.PlayerDir());
  EXPECT_EQ(shot.filename().string().rfind("flipline-", 0), 0u);
}

TEST(ScreenshotFolderTest, PicturesThenHomePicturesThenThePlayerFolder) {
  auto base = fltest::MakeTempDir("shots");
  auto pictures = base / "Bilder", player = base / "player";
  std::filesystem::create_directories(pictures);
  std::filesystem::create_directories(player);
  const char* home = std::getenv("HOME");
  std::string keep = home ? home : "";
  setenv("HOME", base.c_str(), 1);
  EXPECT_EQ(fl::ScreenshotFolder::Choose(player, pictures), pictures);
  EXPECT_EQ(fl::ScreenshotFolder::Choose(player, base / "missing"), player);
  std::filesystem::create_directories(base / "Pictures");
  EXPECT_EQ(fl::ScreenshotFolder::Choose(player, base / "missing"), base / "Pictures");
  if (home)
    setenv("HOME", keep.c_str(), 1);
  else
    unsetenv("HOME");
  std::filesystem::remove_all(base);

  // 2026-03-04 05:06:07 local time.
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 6;
  when.tm_sec = 7;
  when.tm_isdst = -1;
  EXPECT_EQ(fl::ScreenshotFolder::FileName(std::mktime(&when)), "flipline-20260304-050607.png");
}

}  // namespace
