#pragma once
// The state of a run as one JSON object: scene, time, frames, the store, every live object,
// the class-wide state of the game's classes and the debug log.

#include "platform/core/ClassInfo.h"

namespace fl {

class Runtime;

Json MakeStateDump(Runtime& rt);

}  // namespace fl
