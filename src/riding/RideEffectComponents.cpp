/*
 * Hands the ride's dust and spark component classes to the registry it is given, one Register call
 * per class.
 */
#include "riding/RideEffectComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "riding/CrashSparks.h"
#include "riding/LandingDust.h"
#include "riding/SurfaceDust.h"
#include "riding/WheelDust.h"

void RegisterRideEffectComponents(fl::ComponentRegistry& registry) {
  registry.Register<SurfaceDust>();
  registry.Register<WheelDust>();
  registry.Register<LandingDust>();
  registry.Register<CrashSparks>();
}
