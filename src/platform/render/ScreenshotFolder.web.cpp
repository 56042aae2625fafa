/*
 * Hands the file's path to the page's own download function, and does nothing where the page has
 * none.
 */
#include "platform/render/ScreenshotFolder.h"

#include <emscripten.h>

namespace fl {

void ScreenshotFolder::HandOver(const std::filesystem::path& file) {
  const std::string path = file.string();
  EM_ASM(
      {
        var page = Module['flipline'];
        if (page && page.download) page.download(UTF8ToString($0));
      },
      path.c_str());
}

}  // namespace fl
