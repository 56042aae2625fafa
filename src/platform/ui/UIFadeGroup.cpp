/*
 * Works out a widget's opacity on demand by walking up its parents, while each group's own fade
 * rewrites its alpha from the time elapsed since it was enabled.
 */
#include "platform/ui/UIFadeGroup.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace fl {

void UIFadeGroup::Describe(ClassBuilder<UIFadeGroup>& c) {
  c.Base<Behaviour>().Field("alpha", &UIFadeGroup::alpha).Field("fadeInSeconds", &UIFadeGroup::fadeInSeconds);
}

float UIFadeGroup::AlphaAt(const Transform& t) {
  float a = 1;
  for (const Transform* at = &t; at; at = at->Parent())
    if (const UIFadeGroup* g = at->Object().GetComponent<UIFadeGroup>(); g && g->Enabled())
      a *= Clamp01(g->alpha);
  return a;
}

void UIFadeGroup::OnEnable() {
  if (fadeInSeconds <= 0) return;
  elapsed_ = 0;
  alpha = 0;
}

void UIFadeGroup::Update() {
  if (fadeInSeconds <= 0 || elapsed_ >= fadeInSeconds) return;
  elapsed_ += Rt().DeltaTime();
  // Clamped because the last step may overshoot; after it, Update leaves alpha alone.
  alpha = Clamp01(elapsed_ / fadeInSeconds);
}

}  // namespace fl
