/*
 * Turns touches and the mouse into calls on the bike, once per frame. Update refreshes the texture
 * lookup if the scene's objects have changed, takes the first bike in the cached list, then
 * compares each control's state with the one kept from the last frame to choose the handlers to
 * call. The control table, the textures and the held flags share one index, so their order must
 * match.
 */
#include "riding/TouchControls.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "riding/Motorcycle_Controller.h"

void TouchControls::Describe(fl::ClassBuilder<TouchControls>&) {}

const std::array<TouchControls::Control, 5>& TouchControls::Controls() {
  // Unused handlers are empty strings, not null, because Update reads their first character.
  static const std::array<Control, 5> controls{{
      {"throttle", "MoveFarword", "", ""},
      {"brake", "ApplyBreak", "ApplyBreakStay", ""},
      {"left", "MoveLeft", "MoveLeftStay", ""},
      {"right", "MoveRight", "MoveRightStay", ""},
      {"jump", "", "", "JumpFunction"},
  }};
  return controls;
}

bool TouchControls::Pressed(const fl::ScreenTexture& control) const {
  const fl::Input& in = Rt().GetInput();
  for (const fl::Touch& t : in.Touches()) {
    // A finished touch no longer presses, even while it is still listed.
    if (t.phase == fl::TouchPhase::Ended || t.phase == fl::TouchPhase::Canceled) continue;
    if (control.HitTest(t.position)) return true;
  }
  return in.GetMouseButton(0) && control.HitTest(in.MousePosition());
}

void TouchControls::FindControls() {
  const auto& controls = Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    fl::Transform* t = GetTransform().Find(controls[i].child);
    // A missing child or texture leaves a null entry, which Update skips.
    textures_[i] = fl::Ref<fl::ScreenTexture>(t ? t->Object().GetComponent<fl::ScreenTexture>() : nullptr);
  }
  controlsVersion_ = Rt().ObjectsVersion();
  controlsFound_ = true;
}

void TouchControls::Update() {
  fl::Runtime& rt = Rt();
  if (!controlsFound_ || controlsVersion_ != rt.ObjectsVersion()) FindControls();
  const auto& bikes = bikes_.Get(rt);
  Motorcycle_Controller* bike = bikes.empty() ? nullptr : bikes.front();
  const bool show = bike && bike->forMobile;
  const auto& controls = Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    fl::ScreenTexture* tex = textures_[i].Get();
    if (!tex) continue;
    tex->SetEnabled(show);
    // A paused ride lets its controls go; a touch on the pause panel presses none of them.
    bool now = show && !bike->InputsHeld() && Pressed(*tex);
    const Control& c = controls[i];
    // Only a change gets here, so false, true, true, false calls the press handler once with true
    // and once with false. Hiding the controls or holding the inputs also releases a held control
    // this way.
    if (bike && now != held_[i]) {
      if (*c.pressMethod) rt.CallByName(*bike, c.pressMethod, now);
      if (now && *c.tapMethod) rt.CallByName(*bike, c.tapMethod);
    }
    if (bike && now && *c.stayMethod) rt.CallByName(*bike, c.stayMethod);
    // A pressed control lights up.
    tex->color = now ? fl::Color{1, 1, 1, 1} : fl::Color{1, 1, 1, 0.6f};
    held_[i] = now;
  }
}
