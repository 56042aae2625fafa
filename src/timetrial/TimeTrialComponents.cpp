/*
 * Hands the time trial's component types to the registry passed in; a new type needs its own
 * Register line here to join them.
 */
#include "timetrial/TimeTrialComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "timetrial/BestTimeLabel.h"
#include "timetrial/MedalTimes.h"
#include "timetrial/RideClockText.h"
#include "timetrial/RideResultText.h"

void RegisterTimeTrialComponents(fl::ComponentRegistry& registry) {
  registry.Register<MedalTimes>();
  registry.Register<RideClockText>();
  registry.Register<RideResultText>();
  registry.Register<BestTimeLabel>();
}
