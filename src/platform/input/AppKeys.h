#pragma once
// The keys of the program itself, apart from the game's controls: F3 shows the debug overlay,
// F11 switches full screen (from the real keyboard only) and F12 takes a screenshot. They are
// bindings on the input router that call the display; the display itself knows no keys.

namespace fl {

class Runtime;
class InputTimeline;

// Binds the keys, and the timeline's "screenshot" event when there is a timeline. Does nothing
// without a display.
void BindAppKeys(Runtime& rt, InputTimeline* timeline);

}  // namespace fl
