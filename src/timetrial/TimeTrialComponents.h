#pragma once
// The time trial's components, for the game's registry.

namespace fl {
class ComponentRegistry;
}

void RegisterTimeTrialComponents(fl::ComponentRegistry& registry);
