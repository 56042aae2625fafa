#include "flow/GameComponents.h"

#include "flow/Persistent.h"
#include "flow/TimedSwitch.h"
#include "flow/backGroundScript.h"
#include "platform/ComponentRegistry.h"

void RegisterGameComponents(fl::ComponentRegistry& registry) {
  registry.Register<Persistent>();
  registry.Register<backGroundScript>();
  registry.Register<TimedSwitch>();
}
