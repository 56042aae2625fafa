/*
 * Adds Spline to the registry, so data files can name it.
 */
#include "platform/core/CoreComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Spline.h"

namespace fl {

void RegisterCoreComponents(ComponentRegistry& registry) { registry.Register<Spline>(); }

}  // namespace fl
