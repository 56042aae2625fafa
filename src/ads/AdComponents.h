#pragma once
// Tells the engine about the advertising behaviours, so data files can name them.

namespace fl {
class ComponentRegistry;
}

void RegisterAdComponents(fl::ComponentRegistry& registry);
