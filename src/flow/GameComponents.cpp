/*
 * Fills the given registry with the engine's core components and then the game's camera, spline
 * and flow classes. Register takes the class as a template argument, so each needs its header
 * included above.
 */
#include "flow/GameComponents.h"

#include "course/CameraFollow2D.h"
#include "course/SmoothFollow.h"
#include "course/SplineAnimator.h"
#include "flow/Persistent.h"
#include "flow/TimedSwitch.h"
#include "flow/backGroundScript.h"
#include "platform/ComponentRegistry.h"
#include "platform/CoreComponents.h"

void RegisterGameComponents(fl::ComponentRegistry& registry) {
  fl::RegisterCoreComponents(registry);
  registry.Register<SplineAnimator>();
  registry.Register<SmoothFollow>();
  registry.Register<CameraFollow2D>();
  registry.Register<Persistent>();
  registry.Register<backGroundScript>();
  registry.Register<TimedSwitch>();
}
