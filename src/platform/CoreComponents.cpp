/*
 * Registers Spline, the only component class this group adds by itself.
 */
#include "platform/CoreComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Spline.h"

namespace fl {

void RegisterCoreComponents(ComponentRegistry& registry) { registry.Register<Spline>(); }

}  // namespace fl
