#include "platform/physics/PlanarConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace fl {

namespace {

// Which parts of a row can change b's velocities. The solver moves b by the row's linear part
// times b's inverse mass and linear factor, and by its angular part through b's world inverse
// inertia times its angular factor: a part of the row that meets a zero in every one of its
// products changes nothing, exactly, whatever order the terms are summed in.
struct Reach {
  bool linear[3] = {};
  bool angular[3] = {};
};

Reach ReachOf(const btRigidBody& b) {
  Reach r;
  const btVector3& linearFactor = b.getLinearFactor();
  const btVector3& angularFactor = b.getAngularFactor();
  const btMatrix3x3& inertia = b.getInvInertiaTensorWorld();
  for (int k = 0; k < 3; ++k) {
    r.linear[k] = b.getInvMass() != 0 && linearFactor[k] != 0;
    for (int c = 0; c < 3; ++c) r.angular[k] = r.angular[k] || (angularFactor[c] != 0 && inertia[c][k] != 0);
  }
  return r;
}

bool Moves(const Reach& r, const btVector3& linear, const btVector3& angular) {
  for (int k = 0; k < 3; ++k)
    if ((r.linear[k] && linear[k] != 0) || (r.angular[k] && angular[k] != 0)) return true;
  return false;
}

}  // namespace

btTypedConstraint::btConstraintInfo2 PlanarRows::Scratch(int rows) {
  rows_ = rows;
  // What a joint writes (and may add to) is all a row starts with; the solver's other fields
  // are its own.
  for (int j = 0; j < rows; ++j) {
    btSolverConstraint& row = scratch_[j];
    row.m_contactNormal1.setZero();
    row.m_relpos1CrossNormal.setZero();
    row.m_contactNormal2.setZero();
    row.m_relpos2CrossNormal.setZero();
    row.m_rhs = 0;
    row.m_cfm = 0;
    row.m_lowerLimit = -SIMD_INFINITY;
    row.m_upperLimit = SIMD_INFINITY;
  }
  scratch_[0].m_cfm = rates_.cfm;  // the solver starts only its first row with the global value
  btTypedConstraint::btConstraintInfo2 info{};
  info.fps = rates_.fps;
  info.erp = rates_.erp;
  info.m_damping = rates_.damping;
  info.m_numIterations = rates_.iterations;
  info.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
  info.m_J1linearAxis = scratch_[0].m_contactNormal1;
  info.m_J1angularAxis = scratch_[0].m_relpos1CrossNormal;
  info.m_J2linearAxis = scratch_[0].m_contactNormal2;
  info.m_J2angularAxis = scratch_[0].m_relpos2CrossNormal;
  info.m_constraintError = &scratch_[0].m_rhs;
  info.cfm = &scratch_[0].m_cfm;
  info.m_lowerLimit = &scratch_[0].m_lowerLimit;
  info.m_upperLimit = &scratch_[0].m_upperLimit;
  return info;
}

bool PlanarRows::FilledAt(const btTypedConstraint::btConstraintInfo2& solver) {
  const Rates seen{solver.fps, solver.erp, solver.cfm[0], solver.m_damping, solver.m_numIterations};
  if (seen == rates_) return true;
  rates_ = seen;
  return false;
}

int PlanarRows::Choose(const btRigidBody& a, const btRigidBody& b, int rows) {
  const Reach reachA = ReachOf(a), reachB = ReachOf(b);
  kept_ = 0;
  for (int j = 0; j < rows; ++j) {
    const btSolverConstraint& row = scratch_[j];
    if (Moves(reachA, row.m_contactNormal1, row.m_relpos1CrossNormal) ||
        Moves(reachB, row.m_contactNormal2, row.m_relpos2CrossNormal))
      chosen_[kept_++] = j;
  }
  active_ = kept_ < rows;
  return kept_;
}

void PlanarRows::Hand(btTypedConstraint::btConstraintInfo2* solver) const {
  const int s = solver->rowskip;
  for (int k = 0; k < kept_; ++k) {
    const btSolverConstraint& row = scratch_[chosen_[k]];
    for (int i = 0; i < 3; ++i) {
      solver->m_J1linearAxis[k * s + i] = row.m_contactNormal1[i];
      solver->m_J1angularAxis[k * s + i] = row.m_relpos1CrossNormal[i];
      solver->m_J2linearAxis[k * s + i] = row.m_contactNormal2[i];
      solver->m_J2angularAxis[k * s + i] = row.m_relpos2CrossNormal[i];
    }
    solver->m_constraintError[k * s] = row.m_rhs;
    solver->cfm[k * s] = row.m_cfm;
    solver->m_lowerLimit[k * s] = row.m_lowerLimit;
    solver->m_upperLimit[k * s] = row.m_upperLimit;
  }
}

}  // namespace fl
