#include "platform/core/WebPage.h"

#include <emscripten.h>

namespace fl::WebPage {

// (EM_ASM code is C++ tokens made into text: "!==" would come out as "!=", so plain != it is.)
bool InBrowser() {
  return EM_ASM_INT({ return (typeof window != 'undefined' && typeof document != 'undefined') ? 1 : 0; }) !=
         0;
}

void RunEnded(int exitCode) {
  EM_ASM(
      {
        if (Module['onRunEnded']) Module['onRunEnded']($0);
      },
      exitCode);
}

}  // namespace fl::WebPage
