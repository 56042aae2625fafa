/*
 * Holds the registry's default constructor, which adds no component classes itself.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Transform.h"

namespace fl {

ComponentRegistry::ComponentRegistry() = default;

}  // namespace fl
