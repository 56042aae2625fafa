#pragma once
// A group of widgets drawn with one opacity: every widget at or below the group's object is
// drawn with its own alpha times the group's (groups inside groups multiply). With fadeInSeconds
// above 0 the group starts clear each time it is enabled and reaches full opacity after that
// many seconds of game time, so a screen can come up over the world without hiding it at once.
// The opacity changes only the drawing: the widgets take presses as before.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

namespace fl {

class Transform;

class UIFadeGroup final : public Behaviour {
  FL_COMPONENT(UIFadeGroup)

 public:
  static void Describe(ClassBuilder<UIFadeGroup>& c);

  float alpha = 1;          // 0 (clear) to 1 (as designed)
  float fadeInSeconds = 0;  // 0: no fade, alpha stays as set

  // The opacity a widget on this transform is drawn with: the product of the alphas of the
  // enabled groups on it and above it (1 without any).
  static float AlphaAt(const Transform& t);

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace fl
