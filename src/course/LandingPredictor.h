#pragma once
// Where a body flying free would come down: its ballistic path (the world's gravity, no air)
// traced in short straight pieces against the course until a piece meets something solid. The
// rider's own bike, his body and the loose props are left out, so only the course counts. Its
// rays meet the world as the physics last left it (PhysicsWorld::RaycastAsStepped), so looking
// never changes the ride.

#include "platform/core/Math.h"

namespace fl {
class PhysicsWorld;
class Runtime;
}  // namespace fl

struct Landing {
  bool found = false;
  fl::Vector3 point;   // where the path meets the course
  fl::Vector3 normal;  // of the surface there
  float time = 0;      // seconds from now
};

class LandingPredictor {
 public:
  // step: seconds per straight piece of the path; horizon: how far ahead in time to look.
  LandingPredictor(fl::Runtime& rt, float step = 0.04f, float horizon = 5.0f);

  Landing Predict(const fl::Vector3& from, const fl::Vector3& velocity) const;
  // The first solid surface straight below a point, within `depth`.
  bool GroundBelow(const fl::Vector3& from, float depth, fl::Vector3& ground) const;
  // The layers the course is on: every ray-cast layer but the rider's and the props'.
  int Mask() const { return mask_; }

 private:
  fl::PhysicsWorld* physics_;
  float step_, horizon_;
  int mask_;
};
