// The input router: window-system events become the game's input in the right frames (keys,
// the mouse from the bottom of the screen, touches through their phases), scripted input keeps
// the same phases through the router, the window's focus and close reach the game, the app's
// keys are bindings that leave the key to the game too, and the menus' focus frame outlives
// nothing it points at.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/input/InputRouter.h"
#include "platform/input/InputTimeline.h"
#include "platform/render/Display.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/UITexture.h"
#include "support/EngineTestRuntime.h"

namespace {

void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

std::string TouchState(const fl::Input& in) {
  std::string s;
  for (const auto& t : in.Touches())
    s += std::to_string(t.fingerId) + fl::TouchPhaseName(t.phase) + "@" +
         std::to_string(static_cast<int>(t.position.x)) + "," +
         std::to_string(static_cast<int>(t.position.y)) + " ";
  return s;
}

TEST(InputRouterTest, WindowEventsBecomeInputFrameByFrame) {
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 640, .height = 480});
  fl::AddInputRouter(t.rt(), d.Lists(), {.headless = true});
  fl::Input& in = t->GetInput();
  in.SetMultiTouchEnabled(true);

  PushKey(SDLK_LEFT, true);
  t.Frames(1);
  EXPECT_TRUE(in.GetKeyDown(fl::KeyCode::LeftArrow));
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
  t.Frames(1);
  EXPECT_TRUE(in.GetKey(fl::KeyCode::LeftArrow));
  EXPECT_FALSE(in.GetKeyDown(fl::KeyCode::LeftArrow));
  PushKey(SDLK_LEFT, false);
  PushKey(SDLK_AC_BACK, true);  // the Android back button
  t.Frames(1);
  EXPECT_TRUE(in.GetKeyUp(fl::KeyCode::LeftArrow));
  EXPECT_TRUE(in.GetKeyDown(fl::KeyCode::Escape));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 400;  // window pixels from the top
  SDL_PushEvent(&move);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 100;
  click.button.y = 400;
  SDL_PushEvent(&click);
  t.Frames(1);
  EXPECT_EQ(in.MousePosition(), (fl::Vector2{100, 79}));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetButtonDown("Fire1"));

  std::vector<std::string> seen;
  PushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  t.Frames(1);
  seen.push_back(TouchState(in));
  t.Frames(1);
  seen.push_back(TouchState(in));
  PushFinger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 77, 1.0f, 0.0f);
  t.Frames(1);
  seen.push_back(TouchState(in));
  PushFinger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  t.Frames(1);
  seen.push_back(TouchState(in));
  t.Frames(1);
  seen.push_back(TouchState(in));
  EXPECT_EQ(seen, (std::vector<std::string>{"0began@160,239 ", "0stationary@160,239 ",
                                            "0moved@320,239 1began@639,479 ",
                                            "0ended@320,239 1stationary@639,479 ", "1stationary@639,479 "}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  t.Frames(1);
  EXPECT_TRUE(t->QuitRequested());
}

TEST(InputRouterTest, ScriptedInputKeepsItsPhasesThroughTheRouter) {
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 640, .height = 480});
  fl::InputTimeline tl;
  fl::AddInputRouter(t.rt(), d.Lists(), {.headless = true}).AddTimelineHandlers(tl);
  std::string err;
  ASSERT_TRUE(
      tl.LoadText("{\"t\":0,\"touch\":{\"id\":2,\"phase\":\"began\",\"x\":10,\"y\":20}}\n"
                  "{\"t\":0.04,\"touch\":{\"id\":2,\"phase\":\"moved\",\"x\":15,\"y\":20}}\n"
                  "{\"t\":0.06,\"touch\":{\"id\":2,\"phase\":\"ended\",\"x\":15,\"y\":20}}\n"
                  "{\"t\":0.06,\"key\":\"Space\"}\n"
                  "{\"t\":0.08,\"key\":\"Space\",\"down\":false}\n"
                  "{\"t\":0.08,\"mouse\":{\"x\":30,\"y\":40,\"button\":1}}\n",
                  "script", err))
      << err;
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    tl.ApplyDue(t.rt(), t->Time());
    t->Frame(1.0 / 60.0);
    std::string s = TouchState(t->GetInput());
    if (t->GetInput().GetKeyDown(fl::KeyCode::Space)) s += "space-down ";
    if (t->GetInput().GetKeyUp(fl::KeyCode::Space)) s += "space-up ";
    if (t->GetInput().GetMouseButtonDown(1)) s += "right-click ";
    seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2began@10,20 ", "2stationary@10,20 ", "2stationary@10,20 ",
                                            "2moved@15,20 ", "2ended@15,20 space-down ",
                                            "space-up right-click ", ""}));
}

void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// A windowed game: the clock stops while the window is minimised, hidden or has lost the focus,
// and keys held when the focus went are let go. Headless runs only let go of the keys.
TEST(InputRouterTest, TheWindowPausesTheGameAndLetsGoOfKeysWhenItLosesTheFocus) {
  struct Case {
    SDL_WindowEventID event;
    bool paused;
  };
  for (bool headless : {false, true}) {
    fltest::EngineTestRuntime t;
    fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 200});
    fl::AddInputRouter(t.rt(), d.Lists(), {.headless = headless});
    fl::Input& in = t->GetInput();
    PushKey(SDLK_RIGHT, true);
    t.Frames(1);
    ASSERT_TRUE(in.GetKey(fl::KeyCode::RightArrow));
    for (Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, true}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, false},
                   Case{SDL_WINDOWEVENT_MINIMIZED, true}, Case{SDL_WINDOWEVENT_RESTORED, false},
                   Case{SDL_WINDOWEVENT_HIDDEN, true}, Case{SDL_WINDOWEVENT_SHOWN, false}}) {
      PushWindowEvent(c.event);
      t.Frames(1);
      EXPECT_EQ(t->Paused(), c.paused && !headless) << "event " << c.event << (headless ? " headless" : "");
    }
    EXPECT_FALSE(in.GetKey(fl::KeyCode::RightArrow)) << (headless ? "headless" : "windowed");
    EXPECT_FALSE(t->QuitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    t.Frames(1);
    EXPECT_TRUE(t->QuitRequested());
  }
}

// The app's keys: F3 from the keyboard or the timeline shows the debug overlay, and the game sees
// the key as well. A window-only binding (full screen on F11) answers the keyboard alone; a key
// bound again keeps only its last binding.
TEST(InputRouterTest, AppKeysAreBindingsAndTheGameStillSeesTheKey) {
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 200});
  fl::InputRouter& router = fl::AddInputRouter(t.rt(), d.Lists(), {.headless = true});
  fl::InputTimeline tl;
  router.AddTimelineHandlers(tl);
  fl::Application::BindAppKeys(t.rt(), &tl);
  fl::Input& in = t->GetInput();

  PushKey(SDLK_F3, true);
  t.Frames(1);
  EXPECT_TRUE(d.DebugOverlayShown());
  EXPECT_TRUE(in.GetKeyDown(fl::KeyCode::F3));
  PushKey(SDLK_F3, false);
  t.Frames(1);
  EXPECT_TRUE(d.DebugOverlayShown());  // the key going up does nothing
  std::string err;
  ASSERT_TRUE(tl.LoadText("{\"t\":0,\"key\":\"F3\"}\n", "keys", err)) << err;
  tl.ApplyDue(t.rt(), t->Time());
  t.Frames(1);
  EXPECT_FALSE(d.DebugOverlayShown());
  EXPECT_TRUE(in.GetKeyDown(fl::KeyCode::F3));

  int window = 0, any = 0, replaced = 0;
  router.BindKey(
      fl::KeyCode::F5, [&] { ++window; }, /*windowOnly=*/true);
  router.BindKey(fl::KeyCode::F6, [&] { ++replaced; });
  router.BindKey(fl::KeyCode::F6, [&] { ++any; });
  router.FeedKey(fl::KeyCode::F5, true);  // as the timeline does
  router.FeedKey(fl::KeyCode::F5, false);
  EXPECT_EQ(window, 0);
  PushKey(SDLK_F5, true);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_F5;
  repeat.key.repeat = 1;  // a key held down repeats: one press all the same
  SDL_PushEvent(&repeat);
  PushKey(SDLK_F5, false);
  PushKey(SDLK_F6, true);
  t.Frames(1);
  EXPECT_EQ(window, 1);
  EXPECT_EQ(any, 1);
  EXPECT_EQ(replaced, 0);
  router.FeedKey(fl::KeyCode::F6, true);
  EXPECT_EQ(any, 2);
  router.BindKey(fl::KeyCode::F6, nullptr);  // unbound
  router.FeedKey(fl::KeyCode::F6, true);
  EXPECT_EQ(any, 2);
}

fl::Json FocusButton() {
  return {
      {"name", "Canvas"},
      {"components", fl::Json::array({{{"type", "UICanvas"}, {"referenceResolution", {320, 200}}}})},
      {"children",
       fl::Json::array(
           {{{"name", "Go"},
             {"components", fl::Json::array({{{"type", "UITexture"},
                                              {"anchor", {0.5, 0.5}},
                                              {"size", {120, 60}},
                                              {"onPress", {{"object", "Canvas"}, {"method", "Go"}}}}})}}})}};
}

// The display draws the focus frame of the router's menus while the menus are up; once the
// router is gone there is no frame to draw, and nothing left pointing at it.
TEST(InputRouterTest, TheFocusFrameShowsWhileTheMenusAreUpAndGoesWithTheRouter) {
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 200});
  ASSERT_TRUE(d.CanDraw());
  t.Build(FocusButton());
  t.Frames(1);
  std::vector<std::uint8_t> plain, framed, riding, gone;
  int w = 0, h = 0;
  ASSERT_TRUE(d.Capture(plain, w, h));
  bool menusUp = true;
  {
    fl::InputRouter router(t.rt(), d.Lists(), {.headless = true});
    router.SetMenusUp([&] { return menusUp; });
    ASSERT_TRUE(router.ControllerButton(0, true));  // the first A shows the focus
    router.ControllerButton(0, false);
    ASSERT_NE(router.Focus().Focused(), nullptr);
    ASSERT_TRUE(d.Capture(framed, w, h));
    menusUp = false;  // a ride started: the frame is not drawn, though the focus stays
    ASSERT_TRUE(d.Capture(riding, w, h));
    EXPECT_NE(router.Focus().Focused(), nullptr);
    menusUp = true;
  }
  EXPECT_EQ(d.Lists().GetMenuFocus(), nullptr);
  ASSERT_TRUE(d.Capture(gone, w, h));
  EXPECT_NE(framed, plain);
  EXPECT_EQ(riding, plain);
  EXPECT_EQ(gone, plain);
}

}  // namespace
