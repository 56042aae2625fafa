#pragma once
// Fits the older on-screen touch controls to the device: a layout drawn for a 1024 x 768
// screen, scaled once at the start to the real width and height and written into the pixel
// insets of the seven controls ("brake", "throttle", "left", "right", "undo", "ollie", "esc").
// Afterwards it answers touches that begin or rest on undo (restart the scene) and on escape
// (back to the first scene).
//
// The layout helper used to remove its own object at the end of its first frame, which also
// silenced undo and escape for the rest of the level. It now stays, so the two buttons keep
// answering; the layout itself still runs only once (Start), and the in-game menu removes the
// holder with its controls when it opens.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Rect.h"

namespace fl {
class ScreenTexture;
}

class mobileControls : public fl::Behaviour {
  FL_COMPONENT(mobileControls)

 public:
  static void Describe(fl::ClassBuilder<mobileControls>& c);

  // The controls, found by name at the start (what the designer set is overwritten).
  fl::Ref<fl::SceneObject> bracke, throttle, left, right, undo, ollie, exit;

  // The object carrying the rider controller of "Motorcycle"; nothing else reads it.
  fl::Ref<fl::SceneObject> csScript;

  void Start() override;
  void Update() override;

  // The scaled layout in screen pixels, in the order it is listed in the dump.
  struct Layout {
    int ratioUndoSize, ratioUndoYPos, ratioUndoXPos, ratioXsize, ratioYsize, ratioYsizeBrake, ratioYposBrake,
        rationXposThrottle, rationXposBracke, ratioSizeArrows, rationYPosArrows, rationXPosLeftArrow,
        rationXPosRightArrow, ratioYPositionUpArrow, ratioXPositionUpArrow, ratioYPosThrottle;
  };
  Layout ScaledLayout() const;
  bool LaidOut() const { return laidOut_; }

  // The one whose layout the dump shows: the last to lay its controls out.
  static fl::Ref<mobileControls> Current;

 private:
  // The reference layout, in pixels of a 1024 x 768 screen.
  int standardWidthSizeBrackeAndThrottle = 110;
  int standardHeightSizeThrottle = 120;
  int standardHeightSizeBracke = 120;
  int standardUndoSize = 95;
  float standardUndoYPos = 670.9f;
  float standardUndoXPos = 908.6f;
  int standardUpArrowYPos = 150;
  int standardUpArrowXPos = 90;
  float standardxPosBracke = 878.6f;
  float standardxPosThrottle = 878.6f;
  int standardyPosBracke = 150;
  int standardyPosThrottle = 20;
  int standardSizeArrows = 120;
  int standardxPosLeftArrows = 15;
  int standardxPosRightArrows = 170;
  int standardyPosArrows = 22;

  // The scaled layout, in pixels of the real screen.
  int ratioUndoSize = 0;
  int ratioUndoYPos = 0;
  int ratioUndoXPos = 0;
  int ratioXsize = 0;
  int ratioYsize = 0;
  int ratioYsizeBrake = 0;
  int ratioYposBrake = 0;
  int rationXposThrottle = 0;
  int rationXposBracke = 0;
  int ratioSizeArrows = 0;
  int rationYPosArrows = 0;
  int rationXPosLeftArrow = 0;
  int rationXPosRightArrow = 0;
  int ratioYPositionUpArrow = 0;
  int ratioXPositionUpArrow = 0;
  int ratioYPosThrottle = 0;

  bool laidOut_ = false;

  // Replaces one member of a control's inset and writes the whole rectangle back.
  static void Write(const fl::Ref<fl::SceneObject>& control, float fl::Rect::*member, int value);
  static fl::ScreenTexture* Element(const fl::Ref<fl::SceneObject>& control);
};
