#include "platform/core/WebPage.h"

#include <emscripten.h>

namespace fl::WebPage {

bool InBrowser() {
  return EM_ASM_INT(
             { return (typeof window != = 'undefined' && typeof document != = 'undefined') ? 1 : 0; }) != 0;
}

void RunEnded(int exitCode) {
  EM_ASM(
      {
        if (Module['onRunEnded']) Module['onRunEnded']($0);
      },
      exitCode);
}

}  // namespace fl::WebPage
