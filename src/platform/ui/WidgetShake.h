#pragma once
// A quick sideways shake of a group of widgets, the way a button says "no": every widget on an
// object and below it moves left and right together, less and less, and is back in its place
// when the shake ends or is stopped. The owner steps it with the frame's time.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fl {

class SceneObject;
class UIWidget;

class WidgetShake {
 public:
  float seconds = 0.45f;  // how long one shake lasts
  float amplitude = 14;   // reference pixels at the start
  float frequency = 11;   // swings per second

  // Starts a shake of the widgets of `root` and below; a shake under way starts over from
  // their places.
  void Start(SceneObject& root);
  // Moves the widgets on by dt seconds; puts them back when the shake is over.
  void Step(float dt);
  // Puts the widgets back at once.
  void Stop();

  bool Shaking() const { return !widgets_.empty(); }
  // How far the widgets are off their places now, in reference pixels (0 when not shaking).
  float Displacement() const;

 private:
  struct Moved {
    Ref<UIWidget> widget;
    Vector2 home;
    Vector2 portraitHome;  // an upright screen places the widget from its own offset
  };
  void Place(float dx);

  std::vector<Moved> widgets_;
  float age_ = 0;
};

}  // namespace fl
