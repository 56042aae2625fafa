/*
 * Hides one object, then shows the other; either reference may be empty, and that half is skipped.
 */
#include "flow/ScreenSwitch.h"

void ScreenSwitch::Describe(fl::ClassBuilder<ScreenSwitch>& c) {
  c.Field("show", &ScreenSwitch::show)
      .Field("hide", &ScreenSwitch::hide)
      .Method("Switch", &ScreenSwitch::Switch);
}

void ScreenSwitch::Switch() {
  if (auto* h = hide.Get()) h->SetActive(false);
  if (auto* s = show.Get()) s->SetActive(true);
}
