#pragma once
// Tells the engine about every component class (the engine's and the game's), so data files
// can name them.

namespace fl {
class ComponentRegistry;
}

void RegisterGameComponents(fl::ComponentRegistry& registry);
