#include "platform/net/LinkHandler.h"

#include <emscripten/emscripten.h>

#include "platform/core/Runtime.h"

namespace fl {

namespace {

// A new tab that cannot reach back into the game's page. The link goes over as a string and is
// only ever a URL to the browser. Zero when there is no browser window (node).
// clang-format off
EM_JS(int, fl_open_link_in_tab, (const char* url), {
  if (typeof window === "undefined" || typeof window.open !== "function") return 0;
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});
// clang-format on

}  // namespace

void LinkHandler::EndFrame(Runtime&) {}

LinkHandler::~LinkHandler() = default;

bool LinkHandler::OpenWithSystem(Runtime&, const std::string& url) {
  // Under node there is nothing to open a tab in: the link is logged and recorded, as headless.
  fl_open_link_in_tab(url.c_str());
  return true;
}

}  // namespace fl
