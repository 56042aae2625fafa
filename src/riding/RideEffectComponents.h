#pragma once
// The components that dress the ride (dust, landing puffs, sparks, the surfaces' dust colours),
// for every runtime that loads the bike or the levels.

namespace fl {
class ComponentRegistry;
}

void RegisterRideEffectComponents(fl::ComponentRegistry& registry);
