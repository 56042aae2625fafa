#pragma once
// Tells the engine about the component classes of the older screen-space screens.

namespace fl {
class ComponentRegistry;
}

void RegisterScreenComponents(fl::ComponentRegistry& registry);
