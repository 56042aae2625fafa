/*
 * Scales a fixed reference layout to the real screen and answers touches on two of the controls.
 * Start looks the controls up by name, computes the scaled numbers and writes them into the pixel
 * insets one member at a time. Update then tests touches against the undo and escape elements as
 * they stand. The state dump reads the numbers of the instance held in Current, and only after its
 * Start has finished.
 */
#include "screens/mobileControls.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenTexture.h"

fl::Ref<mobileControls> mobileControls::Current;

void mobileControls::Describe(fl::ClassBuilder<mobileControls>& c) {
  c.Field("bracke", &mobileControls::bracke)
      .Field("throttle", &mobileControls::throttle)
      .Field("left", &mobileControls::left)
      .Field("right", &mobileControls::right)
      .Field("undo", &mobileControls::undo)
      .Field("ollie", &mobileControls::ollie)
      .Field("exit", &mobileControls::exit)
      .Field("csScript", &mobileControls::csScript)
      .State([](fl::Json& out) {
        // The dump belongs to the class and has no instance of its own, so it goes through
        // Current; when that holds nothing, "laidOut" is false and the rest is left out.
        mobileControls* m = Current.Get();
        out["laidOut"] = m != nullptr && m->laidOut_;
        if (!m || !m->laidOut_) return;
        Layout l = m->ScaledLayout();
        out["path"] = m->Object().Path();
        out["layout"] = {{"ratioUndoSize", l.ratioUndoSize},
                         {"ratioUndoYPos", l.ratioUndoYPos},
                         {"ratioUndoXPos", l.ratioUndoXPos},
                         {"ratioXsize", l.ratioXsize},
                         {"ratioYsize", l.ratioYsize},
                         {"ratioYsizeBrake", l.ratioYsizeBrake},
                         {"ratioYposBrake", l.ratioYposBrake},
                         {"rationXposThrottle", l.rationXposThrottle},
                         {"rationXposBracke", l.rationXposBracke},
                         {"ratioSizeArrows", l.ratioSizeArrows},
                         {"rationYPosArrows", l.rationYPosArrows},
                         {"rationXPosLeftArrow", l.rationXPosLeftArrow},
                         {"rationXPosRightArrow", l.rationXPosRightArrow},
                         {"ratioYPositionUpArrow", l.ratioYPositionUpArrow},
                         {"ratioXPositionUpArrow", l.ratioXPositionUpArrow},
                         {"ratioYPosThrottle", l.ratioYPosThrottle}};
      });
}

mobileControls::Layout mobileControls::ScaledLayout() const {
  // The values are matched to Layout by position alone. All are ints, so a swapped pair would
  // still compile and only show as wrong numbers in the dump.
  return {ratioUndoSize,        ratioUndoYPos,         ratioUndoXPos,         ratioXsize,
          ratioYsize,           ratioYsizeBrake,       ratioYposBrake,        rationXposThrottle,
          rationXposBracke,     ratioSizeArrows,       rationYPosArrows,      rationXPosLeftArrow,
          rationXPosRightArrow, ratioYPositionUpArrow, ratioXPositionUpArrow, ratioYPosThrottle};
}

// Gives null both for an empty reference and for an object without a texture element, so callers
// need one check only.
fl::ScreenTexture* mobileControls::Element(const fl::Ref<fl::SceneObject>& control) {
  fl::SceneObject* o = control.Get();
  return o ? o->GetComponent<fl::ScreenTexture>() : nullptr;
}

// The pointer to member lets one function set x, y, width or height. Each call reads the current
// rectangle first, so earlier writes to other members survive; a missing control is passed over
// quietly.
void mobileControls::Write(const fl::Ref<fl::SceneObject>& control, float fl::Rect::*member, int value) {
  fl::ScreenTexture* e = Element(control);
  if (!e) return;
  fl::Rect r = e->GetPixelInset();
  r.*member = static_cast<float>(value);
  e->SetPixelInset(r);
}

void mobileControls::Start() {
  fl::Runtime& rt = Rt();
  // The controller is looked up by its class name. If the object or the component is missing,
  // csScript keeps whatever it held before.
  if (fl::SceneObject* moto = rt.Find("Motorcycle")) {
    if (fl::Component* c = moto->FindComponent<fl::Component>("Motorcycle_Controller"))
      csScript = &c->Object();
  }

  auto find = [&rt](const char* name) {
    fl::SceneObject* o = rt.Find(name);
    if (!o) rt.Log().Warning(std::string("mobileControls: no control \"") + name + "\" in the scene");
    // A missing control is warned about here once and becomes an empty reference, which Write and
    // Update then skip, so the remaining controls still work.
    return fl::Ref<fl::SceneObject>(o);
  };
  bracke = find("brake");
  throttle = find("throttle");
  left = find("left");
  right = find("right");
  undo = find("undo");
  ollie = find("ollie");
  exit = find("esc");

  // 32-bit integer products divided with truncation; the float positions in single precision,
  // truncated when stored. The throttle's y divides by 1024 although it is a height: that is
  // how the controls have always sat.
  const int W = fl::Screen::Width(rt);
  const int H = fl::Screen::Height(rt);
  // The product comes before the division because 120 / 1024 alone would be 0 in integers. At a
  // width of 1280 this gives 1280 * 120 / 1024 = 150.
  ratioSizeArrows = W * standardSizeArrows / 1024;
  // The fraction is dropped: at a height of 720, 720 * 22 / 768 is 20.625 and 20 is stored.
  rationYPosArrows = H * standardyPosArrows / 768;
  ratioYposBrake = H * standardyPosBracke / 768;
  ratioYPositionUpArrow = H * standardUpArrowYPos / 768;
  ratioXPositionUpArrow = W * standardUpArrowXPos / 1024;
  ratioYPosThrottle = H * standardyPosThrottle / 1024;
  ratioUndoSize = H * standardUndoSize / 768;
  ratioXsize = W * standardWidthSizeBrackeAndThrottle / 1024;
  ratioYsize = H * standardHeightSizeThrottle / 768;
  ratioYsizeBrake = H * standardHeightSizeBracke / 768;
  // At a width of 1280, 1280 * 878.6 / 1024 is about 1098.25, stored as 1098. The factor 1 / 1024
  // is a power of two and therefore exact in a float.
  rationXposThrottle = static_cast<int>(static_cast<float>(W) * standardxPosThrottle * (1.0f / 1024.0f));
  rationXposBracke = static_cast<int>(static_cast<float>(W) * standardxPosBracke * (1.0f / 1024.0f));
  rationXPosLeftArrow = W * standardxPosLeftArrows / 1024;
  rationXPosRightArrow = W * standardxPosRightArrows / 1024;

  using R = fl::Rect;
  // Throttle and brake share one width and one x, so they stand in a column. On a 1024 x 768
  // screen the throttle covers y 15 to 135 and the brake starts at 150.
  Write(throttle, &R::width, ratioXsize);
  Write(throttle, &R::height, ratioYsize);
  Write(throttle, &R::y, ratioYPosThrottle);
  Write(bracke, &R::width, ratioXsize);
  Write(bracke, &R::height, ratioYsizeBrake);
  Write(throttle, &R::x, rationXposThrottle);
  Write(bracke, &R::x, rationXposBracke);
  Write(bracke, &R::y, ratioYposBrake);
  Write(ollie, &R::width, ratioSizeArrows);
  Write(ollie, &R::height, ratioSizeArrows);
  Write(ollie, &R::x, ratioXPositionUpArrow);
  Write(ollie, &R::y, ratioYPositionUpArrow);
  Write(left, &R::width, ratioSizeArrows);
  Write(left, &R::height, ratioSizeArrows);
  Write(right, &R::width, ratioSizeArrows);
  Write(right, &R::height, ratioSizeArrows);
  Write(left, &R::x, rationXPosLeftArrow);
  Write(right, &R::x, rationXPosRightArrow);
  Write(right, &R::y, rationYPosArrows);
  Write(left, &R::y, rationYPosArrows);
  Write(undo, &R::height, ratioUndoSize);
  Write(undo, &R::width, ratioUndoSize);
  // Needed by the undo and escape writes below, so it has to be computed before them. At a height
  // of 720, 720 * 670.9 / 768 is about 628.97, stored as 628. It divides by 768 directly because 1
  // / 768 has no exact float form.
  ratioUndoYPos = static_cast<int>(static_cast<float>(H) * standardUndoYPos / 768.0f);
  ratioUndoXPos = static_cast<int>(static_cast<float>(W) * standardUndoXPos * (1.0f / 1024.0f));
  Write(undo, &R::x, ratioUndoXPos);
  Write(undo, &R::y, ratioUndoYPos);
  // The escape button's x stays where the scene puts it.
  Write(exit, &R::y, ratioUndoYPos);
  // Escape shares undo's y and size, so the two buttons sit level with each other.
  Write(exit, &R::height, ratioUndoSize);
  Write(exit, &R::width, ratioUndoSize);

  // Set last, when every number is final, so the dump cannot report a layout that is still all
  // zeros.
  laidOut_ = true;
  Current = this;
}

void mobileControls::Update() {
  fl::Runtime& rt = Rt();
  // Looked up anew in each frame, because a control can be removed while this behaviour lives on;
  // a null element simply takes no touches.
  const fl::ScreenTexture* undoElement = Element(undo);
  const fl::ScreenTexture* exitElement = Element(exit);
  for (const fl::Touch& t : rt.GetInput().Touches()) {
    // A finger that slides onto a button does nothing until it rests there.
    if (t.phase != fl::TouchPhase::Began && t.phase != fl::TouchPhase::Stationary) continue;
    // Undo and escape are tested separately for each touch, so with fingers on both, both scenes
    // are asked for, in the order of the touches.
    if (undoElement && undoElement->HitTest(t.position)) rt.LoadScene(rt.ActiveSceneIndex());
    if (exitElement && exitElement->HitTest(t.position)) rt.LoadScene(0);
  }
}
