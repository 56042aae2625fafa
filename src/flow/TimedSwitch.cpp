/*
 * Start hands Toggle to the timer by name, once or repeating, and each Toggle flips the target's
 * own active flag.
 */
#include "flow/TimedSwitch.h"

#include "platform/core/Runtime.h"

void TimedSwitch::Describe(fl::ClassBuilder<TimedSwitch>& c) {
  c.Field("target", &TimedSwitch::target)
      .Field("delay", &TimedSwitch::delay)
      .Field("period", &TimedSwitch::period)
      .Field("logChanges", &TimedSwitch::logChanges)
      .Method("Toggle", &TimedSwitch::Toggle);
}

void TimedSwitch::Start() {
  if (period > 0)
    InvokeRepeating("Toggle", delay, period);
  else
    Invoke("Toggle", delay);
}

void TimedSwitch::Toggle() {
  fl::SceneObject* t = target.Get();
  // A null target leaves toggles as it was, so it counts only flips made.
  if (!t) return;
  t->SetActive(!t->ActiveSelf());
  ++toggles;
  if (logChanges) Rt().Log().Info(t->Name() + (t->ActiveSelf() ? " switched on" : " switched off"));
}
