#include "platform/core/TouchScreen.h"

#include <emscripten.h>

namespace fl {

bool DeviceHasTouchScreen() {
  // The page asks the browser; under node (the headless tests) there is no page.
  return EM_ASM_INT({
           var page = Module['flipline'];
           return page && page.hasTouchScreen && page.hasTouchScreen() ? 1 : 0;
         }) != 0;
}

}  // namespace fl
