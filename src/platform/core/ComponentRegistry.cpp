/*
 * Starts with no classes; each is added through Register.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Transform.h"

namespace fl {

ComponentRegistry::ComponentRegistry() = default;

}  // namespace fl
