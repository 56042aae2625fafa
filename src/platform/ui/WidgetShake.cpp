/*
 * Adds one sideways displacement to each widget's remembered offsets rather than to its current
 * ones, so rounding never builds up and a displacement of 0 restores the exact places.
 */
#include "platform/ui/WidgetShake.h"

#include <cmath>
#include <numbers>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIWidget.h"

namespace fl {

namespace {
void Collect(SceneObject& o, std::vector<UIWidget*>& out) {
  for (UIWidget* w : o.GetComponents<UIWidget>()) out.push_back(w);
  for (Transform* child : o.GetTransform().Children()) Collect(child->Object(), out);
}
}  // namespace

void WidgetShake::Start(SceneObject& root) {
  // Comes before the offsets are read: otherwise a restart mid-swing would record shifted places
  // as home.
  Stop();
  std::vector<UIWidget*> found;
  Collect(root, found);
  for (UIWidget* w : found) widgets_.push_back({w, w->offset, w->portraitOffset});
  age_ = 0;
}

float WidgetShake::Displacement() const {
  if (widgets_.empty() || age_ >= seconds || seconds <= 0) return 0;
  // Falls from 1 to 0 over the shake: at age 0.225 of 0.45 seconds it is 0.5, so 14 pixels shrink
  // to 7.
  const float left = 1 - age_ / seconds;
  return amplitude * left * std::sin(2 * std::numbers::pi_v<float> * frequency * age_);
}

void WidgetShake::Step(float dt) {
  if (widgets_.empty()) return;
  age_ += dt;
  if (age_ >= seconds) {
    Stop();
    return;
  }
  Place(Displacement());
}

void WidgetShake::Stop() {
  Place(0);
  widgets_.clear();
  age_ = 0;
}

void WidgetShake::Place(float dx) {
  for (Moved& m : widgets_)
    if (UIWidget* w = m.widget.Get()) {
      w->offset = {m.home.x + dx, m.home.y};
      w->portraitOffset = {m.portraitHome.x + dx, m.portraitHome.y};
    }
}

}  // namespace fl
