/*
 * Connects the program's own keys and the timeline's screenshot event to the display through
 * callbacks. The callbacks hold a plain pointer to the display, so it must live as long as the
 * bindings can fire.
 */
#include "platform/input/AppKeys.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/input/InputRouter.h"
#include "platform/input/InputTimeline.h"
#include "platform/render/Display.h"

namespace fl {

void BindAppKeys(Runtime& rt, InputTimeline* timeline) {
  Display* display = rt.Module<Display>();
  if (!display) return;
  // Done before the input router is looked up, so a run without a router still takes screenshots
  // from the timeline.
  if (timeline) {
    timeline->AddHandler("screenshot", [display](Runtime& r, const Json& e) {
      if (!e["screenshot"].is_string()) {
        r.Log().Warning("timeline: a screenshot names the file to write");
        return;
      }
      display->SaveScreenshot(e["screenshot"].get<std::string>());
    });
  }
  InputRouter* input = rt.Module<InputRouter>();
  if (!input) return;
  input->BindKey(KeyCode::F3, [display] { display->ToggleDebugOverlay(); });
  input->BindKey(KeyCode::F12, [display] { display->TakeScreenshot(); });
  input->BindKey(
      KeyCode::F11, [display] { display->SetFullscreen(!display->Fullscreen()); }, /*windowOnly=*/true);
}

}  // namespace fl
