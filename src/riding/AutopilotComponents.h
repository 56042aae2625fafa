#pragma once
// The autopilot's component classes (the hints that levels carry), for every runtime that
// loads levels: the game, the tests and the level tools.

namespace fl {
class ComponentRegistry;
}

void RegisterAutopilotComponents(fl::ComponentRegistry& registry);
