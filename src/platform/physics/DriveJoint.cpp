#include "platform/physics/DriveJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletScene.h"
#include "platform/physics/PlanarConstraint.h"

namespace fl {

namespace {
btGeneric6DofSpring2Constraint* DriveOf(JointRecord* r) {
  return r && r->constraint ? static_cast<btGeneric6DofSpring2Constraint*>(r->constraint.get()) : nullptr;
}
}  // namespace

void DriveJoint::Describe(ClassBuilder<DriveJoint>& c) {
  c.Base<Joint>()
      .Field("targetPosition", &DriveJoint::targetPosition)
      .Field("spring", &DriveJoint::spring)
      .Field("damper", &DriveJoint::damper)
      .Field("maxForce", &DriveJoint::maxForce)
      .Field("angularSpring", &DriveJoint::angularSpring)
      .Field("angularDamper", &DriveJoint::angularDamper);
}

void DriveJoint::CreateConstraint(JointRecord& r) {
  // The connected body is Bullet's first body, so the measured position is that of this
  // body's anchor in the connected body's frame: the frame the target is written in.
  btRigidBody& other = r.connected ? *r.connected->body : btTypedConstraint::getFixedBody();
  auto d = std::make_unique<PlanarConstraint<btGeneric6DofSpring2Constraint>>(other, *r.own->body,
                                                                              r.frameConnected, r.frameOwn);
  // Lower limits above upper ones: every axis is free, the springs do the holding.
  d->setLinearLowerLimit(btVector3(1, 1, 1));
  d->setLinearUpperLimit(btVector3(-1, -1, -1));
  d->setAngularLowerLimit(btVector3(1, 1, 1));
  d->setAngularUpperLimit(btVector3(-1, -1, -1));
  for (int i = 0; i < 3; ++i) d->enableSpring(i, true);
  r.constraint = std::move(d);
}

void DriveJoint::BeforeStep(JointRecord& r, float /*dt*/) {
  btGeneric6DofSpring2Constraint* d = DriveOf(&r);
  if (!d) return;
  d->calculateTransforms();
  bool moving = false;
  for (int i = 0; i < 3; ++i) {
    const float x = d->getRelativePivotPosition(i);
    float error = (i == 0 ? targetPosition.x : (i == 1 ? targetPosition.y : targetPosition.z)) - x;
    // The spring pulls with stiffness × distance: moving its rest point no further than
    // maxForce / stiffness away caps the pull.
    if (spring > 0 && std::isfinite(maxForce)) {
      const float reach = std::max(0.0f, maxForce) / spring;
      error = std::clamp(error, -reach, reach);
    }
    if (std::fabs(error) > 1e-4f) moving = true;
    // The designer's stiffness as given (Bullet would soften a stiff spring on a light body);
    // the damping keeps Bullet's guard against overshooting in one step.
    d->setStiffness(i, std::max(0.0f, spring), false);
    d->setDamping(i, std::max(0.0f, damper));
    d->setEquilibriumPoint(i, x + error);
  }
  const bool turnSpring = angularSpring > 0 || angularDamper > 0;
  for (int i = 3; i < 6; ++i) {
    d->enableSpring(i, turnSpring);
    if (!turnSpring) continue;
    d->setStiffness(i, std::max(0.0f, angularSpring));
    d->setDamping(i, std::max(0.0f, angularDamper));
    d->setEquilibriumPoint(i, 0);
  }
  if (moving) {
    d->getRigidBodyA().activate();
    d->getRigidBodyB().activate();
  }
}

Vector3 DriveJoint::CurrentPosition() const {
  btGeneric6DofSpring2Constraint* d = DriveOf(record_);
  if (!d) return {};
  d->calculateTransforms();
  return {d->getRelativePivotPosition(0), d->getRelativePivotPosition(1), d->getRelativePivotPosition(2)};
}

}  // namespace fl
