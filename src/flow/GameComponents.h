#pragma once
// Tells the engine about every component class of the game, so data files can name them.

namespace fl {
class ComponentRegistry;
}

void RegisterGameComponents(fl::ComponentRegistry& registry);
