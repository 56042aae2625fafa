// A game controller plugged in while the game runs: SDL's virtual game controller stands in for a
// real pad. Plugging it in during a ride makes its buttons the game's joystick buttons at once;
// pulling it out lets go of what it held; plugging it in again works again.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/Display.h"
#include "support/EngineTestRuntime.h"

namespace {

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fl::Display& display = fl::AddDisplayModule(t_.rt(), {.headless = true, .width = 640, .height = 360});
    router_ = &fl::AddInputRouter(t_.rt(), display.Lists(), {.headless = true});
    router_->SetMenusUp([] { return false; });  // a ride is under way
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Devices are opened, as in a windowed game.
    feed_ = std::make_unique<fl::SdlInputFeed>(*router_, t_->GetInput(), /*openDevices=*/true);
    Deliver();  // whatever the system had queued before the test
  }
  void TearDown() override {
    Unplug();
    feed_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Plug() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    Deliver();
  }
  void Unplug() {
    if (!pad_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    Deliver();
  }
  void Press(SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0) << SDL_GetError();
    Deliver();
  }
  // The window system's events of this moment go to the feed, then one frame runs.
  void Deliver() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed_->Handle(e);
    feed_->AfterEvents();
    t_.Frames(1);
  }
  bool Held(int button) { return t_->GetInput().GetJoystickButton(button); }

  fltest::EngineTestRuntime t_;
  fl::InputRouter* router_ = nullptr;
  std::unique_ptr<fl::SdlInputFeed> feed_;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(VirtualPadTest, PluggedInDuringPlayItDrivesAndPulledOutItLetsGo) {
  EXPECT_FALSE(Held(0));
  Plug();
  Press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Held(fl::SdlInputFeed::MapControllerButton(SDL_CONTROLLER_BUTTON_A)));

  Unplug();  // while A is down
  EXPECT_FALSE(Held(0));

  Plug();
  Press(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(Held(fl::SdlInputFeed::MapControllerButton(SDL_CONTROLLER_BUTTON_X)));
  Press(SDL_CONTROLLER_BUTTON_X, false);
  EXPECT_FALSE(Held(2));
}

}  // namespace
