/*
 * Asks the runtime's Display for its size on each call, falling back to the fixed defaults without
 * one.
 */
#include "platform/render/Screen.h"

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"

namespace fl {

int Screen::Width(const Runtime& rt) {
  const Display* d = rt.Module<Display>();
  return d ? d->Width() : kDefaultWidth;
}

int Screen::Height(const Runtime& rt) {
  const Display* d = rt.Module<Display>();
  return d ? d->Height() : kDefaultHeight;
}

}  // namespace fl
