#pragma once
// Runs a started game's frames until it ends, and finishes it. On the desktop that is a loop;
// in a browser page the frames are the page's animation frames, and the function returns at once
// while they go on (the page lives on after the run's start, as a tab does).

#include <memory>

namespace fl {

class AppSession;

// Returns the process exit code (in a page: 0 for "the frames are running").
int RunFrameLoop(std::unique_ptr<AppSession> session);

}  // namespace fl
