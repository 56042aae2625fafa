#pragma once
// A level designer's note to the autopilot about one stretch of a course: from the object's x
// for `length` metres, ride no faster than `maxSpeed` and flip (or do not) as `flip` says. The
// autopilot reads the hints of the placed level; a player never sees them. Levels carry them
// where the way through is not obvious from the ground alone (a drop that wants a slow
// approach, a kicker made for a front flip).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class AutopilotHint : public fl::Behaviour {
  FL_COMPONENT(AutopilotHint)

 public:
  static void Describe(fl::ClassBuilder<AutopilotHint>& c);

  float length = 10;   // metres along +x from the object's position
  float maxSpeed = 0;  // metres per second; 0 leaves the speed to the autopilot
  float minSpeed = 0;  // below this the autopilot never brakes or coasts; 0 for none
  std::string flip;    // "back", "front", "none", or empty to leave it to the autopilot

  // Whether the stretch covers the world x.
  bool Covers(float x) const;
  float FromX() const;
  float ToX() const { return FromX() + length; }
};
