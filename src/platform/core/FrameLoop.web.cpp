#include "platform/core/FrameLoop.h"

#include <emscripten.h>

#include <optional>

#include "platform/core/AppSession.h"
#include "platform/core/Runtime.h"
#include "platform/core/WebPage.h"

namespace fl {

namespace {

// A run in a page: its frames come from the browser's animation callback, and it lives on the
// heap from its start to its end (the start's stack is gone by the first frame).
struct PageRun {
  std::unique_ptr<AppSession> session;
  double lastMs;
};

// The run the page's callbacks reach (one a page).
PageRun* current = nullptr;

void OnAnimationFrame(void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  const double now = emscripten_get_now();
  const double seconds = (now - run->lastMs) / 1000.0;
  run->lastMs = now;
  if (run->session->Frame(seconds)) return;
  emscripten_cancel_main_loop();
  const int code = run->session->Finish();
  current = nullptr;
  delete run;
  WebPage::RunEnded(code);
}

}  // namespace

int RunFrameLoop(std::unique_ptr<AppSession> session) {
  if (!WebPage::InBrowser()) {
    // Under node (the headless tests) a run is a plain loop, as on the desktop.
    while (session->Frame()) {
    }
    return session->Finish();
  }
  auto* run = new PageRun{std::move(session), emscripten_get_now()};
  current = run;
  // 0 frames a second: the browser's own pace (its display's refresh). The call returns, and the
  // page's animation frames run the game from here on.
  emscripten_set_main_loop_arg(OnAnimationFrame, run, 0, 0);
  return 0;
}

}  // namespace fl

// The page calls this when it goes out of sight or away.
extern "C" EMSCRIPTEN_KEEPALIVE void flipline_save_now() {
  if (fl::current) fl::current->session->SaveNow();
}

// Where the run stands, for the page (and for a test driving it): game seconds and frames run,
// -1 before the first frame or after the end.
extern "C" EMSCRIPTEN_KEEPALIVE double flipline_game_time() {
  return fl::current ? fl::current->session->Rt().Time() : -1.0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double flipline_frames() {
  return fl::current ? static_cast<double>(fl::current->session->Rt().FrameCount()) : -1.0;
}
