#pragma once
// The drawing, particle and UI component classes that data files may name.

namespace fl {
class ComponentRegistry;
}

void RegisterPresentationComponents(fl::ComponentRegistry& registry);
