#pragma once
// The developer's ad panel: a column of buttons drawn over the game, opened and closed with F9.
// Each button names an operation of a behaviour on the same object (the ad test hooks, the
// rewarded placement) and calls it by name, as a message to the object, on the frame after the
// press.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/render/Canvas.h"

class AdTestPanel : public fl::Behaviour {
  FL_COMPONENT(AdTestPanel)

 public:
  static void Describe(fl::ClassBuilder<AdTestPanel>& c);
  AdTestPanel();
  ~AdTestPanel() override;

  // Operation names, one button each, top to bottom.
  std::vector<std::string> buttons;
  bool startOpen = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void Toggle();
  bool IsOpen() const { return open_; }
  // The button rectangles, in window pixels from the top-left corner.
  std::vector<fl::PixelRect> ButtonRects() const;
  // What a press at (x, y) on the open panel does: queues that button's call, true when one was hit.
  bool Press(float x, float y);
  fl::Overlay* PanelOverlay() const;

 private:
  class Drawing;
  void Attach(bool add);

  std::unique_ptr<Drawing> drawing_;
  std::vector<std::string> pending_;
  bool open_ = false;
  bool attached_ = false;
};
