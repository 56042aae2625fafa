#pragma once
// Registers the engine's own general-purpose components (splines...) with a registry.

namespace fl {
class ComponentRegistry;
void RegisterCoreComponents(ComponentRegistry& registry);
}  // namespace fl
