#pragma once
// The medal times of a level, on the root of the level's template: a finish in at most `gold`
// milliseconds of the ride clock wins gold, and so on down to bronze. The level tool derives them
// from the autopilot's finishing ride (see docs/timetrial.md).

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "timetrial/Medal.h"

class MedalTimes : public fl::Behaviour {
  FL_COMPONENT(MedalTimes)

 public:
  static void Describe(fl::ClassBuilder<MedalTimes>& c);

  int gold = 0;
  int silver = 0;
  int bronze = 0;

  // The medal a finish in `ms` wins; none for a time over bronze (or for times never set).
  Medal For(long long ms) const;
};
