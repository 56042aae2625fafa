// The rider's bindings: the defaults are the keys and buttons the game has always read, a key or
// button given to another action leaves the first one, reserved keys are never bound, and the
// input reads its axes, named button and actions through the bindings.

#include <gtest/gtest.h>

#include "platform/input/Bindings.h"
#include "platform/input/Input.h"

namespace {

using fl::Action;
using fl::KeyCode;

struct Pressed {
  KeyCode key;
  const char* what;  // "H+", "H-", "V+", "V-", "Fire1", or an action's file name
};

// What the input reports with one key held (and gone down this frame).
std::string Reading(const fl::Input& in) {
  std::string s;
  if (in.GetAxisRaw("Horizontal") > 0) s += "H+";
  if (in.GetAxisRaw("Horizontal") < 0) s += "H-";
  if (in.GetAxisRaw("Vertical") > 0) s += "V+";
  if (in.GetAxisRaw("Vertical") < 0) s += "V-";
  if (in.GetButtonDown("Fire1")) s += "Fire1";
  for (Action a : {Action::Restart, Action::Checkpoint, Action::Continue})
    if (in.GetActionDown(a)) s += fl::Bindings::FileName(a);
  return s;
}

std::string ReadingWith(fl::Input& in, KeyCode key) {
  in.QueueKey(key, true);
  in.BeginFrame();
  std::string s = Reading(in);
  in.QueueKey(key, false);
  in.BeginFrame();
  return s;
}

TEST(BindingsTest, TheDefaultsAreTheKeysTheGameHasAlwaysRead) {
  const Pressed table[] = {
      {KeyCode::UpArrow, "V+"},
      {KeyCode::W, "V+"},
      {KeyCode::DownArrow, "V-"},
      {KeyCode::S, "V-"},
      {KeyCode::LeftArrow, "H-"},
      {KeyCode::A, "H-"},
      {KeyCode::RightArrow, "H+"},
      {KeyCode::D, "H+"},
      {KeyCode::R, "restart"},
      {KeyCode::C, "checkpoint"},
      {KeyCode::Space, "continue"},
      {KeyCode::LeftControl, "Fire1"},
      {KeyCode::Q, ""},
      {KeyCode::G, ""},
  };
  fl::Input in;
  for (const Pressed& p : table) EXPECT_EQ(ReadingWith(in, p.key), p.what) << fl::KeyName(p.key);

  // Controller: X throttles, B brakes; the stick still steers on its own.
  in.QueueJoystickButton(2, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetActionButton(Action::Throttle));
  EXPECT_FALSE(in.GetActionButton(Action::Brake));
  in.QueueJoystickButton(2, false);
  in.QueueJoystickButton(1, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetActionButton(Action::Brake));
  EXPECT_FALSE(in.GetActionButton(Action::Throttle));
  in.SetJoystickAxes(-1, 1);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);

  // The left mouse button is Fire1 whatever the bindings.
  in.SetBindings(fl::Bindings{});
  in.QueueMouseButton(0, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetButtonDown("Fire1"));
}

TEST(BindingsTest, AKeyGivenToAnotherActionLeavesTheFirst) {
  fl::Bindings b = fl::Bindings::Defaults();
  fl::Bindings::Change c = b.SetKey(Action::Restart, 1, KeyCode::W);
  ASSERT_TRUE(c.done);
  ASSERT_TRUE(c.takenFrom.has_value());
  EXPECT_EQ(*c.takenFrom, Action::Throttle);
  EXPECT_EQ(c.takenFromSlot, 1);
  EXPECT_EQ(b.Of(Action::Throttle).keys[1], KeyCode::None);
  EXPECT_EQ(b.Of(Action::Throttle).keys[0], KeyCode::UpArrow);
  EXPECT_EQ(b.Of(Action::Restart).keys[1], KeyCode::W);
  EXPECT_EQ(b.ActionOfKey(KeyCode::W), Action::Restart);

  fl::Input in;
  in.SetBindings(b);
  EXPECT_EQ(ReadingWith(in, KeyCode::W), "restart");
  EXPECT_EQ(ReadingWith(in, KeyCode::UpArrow), "V+");
  EXPECT_EQ(ReadingWith(in, KeyCode::R), "restart");

  // Within one action a key moves from one slot to the other.
  c = b.SetKey(Action::LeanBack, 1, KeyCode::LeftArrow);
  ASSERT_TRUE(c.done);
  EXPECT_EQ(c.takenFrom, Action::LeanBack);
  EXPECT_EQ(b.Of(Action::LeanBack).keys[0], KeyCode::None);
  EXPECT_EQ(b.Of(Action::LeanBack).keys[1], KeyCode::LeftArrow);
  // Setting what a slot already holds is no conflict.
  c = b.SetKey(Action::LeanBack, 1, KeyCode::LeftArrow);
  EXPECT_TRUE(c.done);
  EXPECT_FALSE(c.takenFrom.has_value());

  // Leaning with a new key: the old one no longer leans.
  b.SetKey(Action::LeanForward, 0, KeyCode::E);
  in.SetBindings(b);
  EXPECT_EQ(ReadingWith(in, KeyCode::E), "H+");
  EXPECT_EQ(ReadingWith(in, KeyCode::RightArrow), "");
  EXPECT_EQ(ReadingWith(in, KeyCode::D), "H+");
}

TEST(BindingsTest, AButtonGivenToAnotherActionLeavesTheFirst) {
  fl::Bindings b = fl::Bindings::Defaults();
  fl::Bindings::Change c = b.SetButton(Action::Restart, 1);
  ASSERT_TRUE(c.done);
  EXPECT_EQ(c.takenFrom, Action::Brake);
  EXPECT_EQ(b.Of(Action::Brake).button, -1);
  EXPECT_EQ(b.Of(Action::Restart).button, 1);
  EXPECT_FALSE(b.SetButton(Action::Restart, fl::Bindings::kButtons).done);
  EXPECT_FALSE(b.SetButton(Action::Restart, -1).done);
  EXPECT_EQ(b.Of(Action::Restart).button, 1);

  fl::Input in;
  in.SetBindings(b);
  in.QueueJoystickButton(1, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetActionDown(Action::Restart));
  EXPECT_FALSE(in.GetActionButton(Action::Brake));
}

TEST(BindingsTest, ReservedKeysAreNeverBound) {
  const KeyCode reserved[] = {KeyCode::Escape, KeyCode::F3,  KeyCode::F11,    KeyCode::F12,
                              KeyCode::P,      KeyCode::Tab, KeyCode::Return, KeyCode::None};
  for (KeyCode k : reserved) {
    fl::Bindings b = fl::Bindings::Defaults();
    EXPECT_FALSE(b.SetKey(Action::Throttle, 0, k).done) << fl::KeyName(k);
    EXPECT_EQ(b, fl::Bindings::Defaults()) << fl::KeyName(k);
    if (k != KeyCode::None) {
      EXPECT_NE(fl::Bindings::ReservedFor(k), nullptr) << fl::KeyName(k);
    }
  }
  EXPECT_FALSE(fl::Bindings::Reserved(KeyCode::G));
  // The defaults themselves hold no reserved key and no key twice.
  fl::Bindings defaults = fl::Bindings::Defaults();
  EXPECT_FALSE(defaults.SetKey(Action::Throttle, 2, KeyCode::Q).done);  // no such slot
  EXPECT_FALSE(defaults.Repair());
}

TEST(BindingsTest, RepairClearsWhatCannotBeBound) {
  fl::Bindings b = fl::Bindings::Defaults();
  b.Replace(Action::Restart, {{KeyCode::W, KeyCode::Escape}, 2});  // W and X are the throttle's
  b.Replace(Action::Press, {{KeyCode::Q, KeyCode::Q}, 40});
  EXPECT_TRUE(b.Repair());
  EXPECT_EQ(b.Of(Action::Throttle), fl::Bindings::Defaults().Of(Action::Throttle));
  EXPECT_EQ(b.Of(Action::Restart), (fl::ActionBinding{{KeyCode::None, KeyCode::None}, -1}));
  EXPECT_EQ(b.Of(Action::Press), (fl::ActionBinding{{KeyCode::Q, KeyCode::None}, -1}));
  EXPECT_FALSE(b.Repair());
}

TEST(BindingsTest, NamesReadBack) {
  for (int i = 0; i < fl::Bindings::kActions; ++i) {
    const auto a = static_cast<Action>(i);
    EXPECT_EQ(fl::Bindings::FromFileName(fl::Bindings::FileName(a)), a);
  }
  EXPECT_FALSE(fl::Bindings::FromFileName("jump").has_value());
  EXPECT_EQ(fl::KeyTitle(KeyCode::UpArrow), "UP ARROW");
  EXPECT_EQ(fl::KeyTitle(KeyCode::Alpha7), "7");
  EXPECT_EQ(fl::KeyTitle(KeyCode::None), "-");
  EXPECT_EQ(fl::ButtonTitle(2), "X");
  EXPECT_EQ(fl::ButtonTitle(-1), "-");
  EXPECT_EQ(fl::ButtonTitle(15), "BUTTON 15");
}

}  // namespace
