/*
 * Makes the AutopilotHint component known to whichever registry it is handed.
 */
#include "riding/AutopilotComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "riding/AutopilotHint.h"

void RegisterAutopilotComponents(fl::ComponentRegistry& registry) { registry.Register<AutopilotHint>(); }
