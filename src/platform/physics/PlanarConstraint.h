#pragma once

#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <array>

namespace fl {

// The rows of one joint that can move its bodies, and the hand-over of just those to the solver.
//
// Every body of the game's rigs keeps to the plane of the course (its factors allow no movement
// along z and turning only about z). Bullet's joints still build their rows for the other three
// directions (a hinge pulls along its axis and holds the two turns across it; a drive springs
// along z and about x and y) and the solver works them on every iteration, although the bodies'
// factors then throw their impulses away: half of what a rig costs the solver. A row moves
// nothing when, for both bodies, every term of its impulse meets a zero factor, a zero mass or
// a zero entry of the inertia; then it is left out. The rows handed over are built by Bullet's
// own joint code, so the solver's result is the same to the last bit. Any row that might move
// something, even by a rounding, stays.
//
// A side effect: a left-out row with a target it cannot reach (the two anchors of a hinge at
// different depths) gathered impulse without end, since nothing it pushes ever answers, and could
// break a joint with a break force for no reason.
class PlanarRows {
 public:
  static constexpr int kMaxRows = 24;  // four a direction (two limits, a motor, a spring), six directions

  // What the solver passes a joint along with its rows. The rows' directions (and so which of
  // them move something) do not depend on these, only their targets do.
  struct Rates {
    btScalar fps = 50, erp = btScalar(0.2), cfm = 0, damping = 1;
    int iterations = 10;
    bool operator==(const Rates&) const = default;
  };

  // Rows of our own, started as the solver starts its rows, for the joint to fill at the rates
  // last seen from the solver.
  btTypedConstraint::btConstraintInfo2 Scratch(int rows);

  // After the joint filled all `rows` into Scratch: picks those that move a or b and returns
  // how many. The hand-over is on only when some row was left out.
  int Choose(const btRigidBody& a, const btRigidBody& b, int rows);

  // Whether the rows were filled at the solver's rates; if not, takes them on for a new fill.
  bool FilledAt(const btTypedConstraint::btConstraintInfo2& solver);

  // Copies the chosen rows, in order, into the solver's rows.
  void Hand(btTypedConstraint::btConstraintInfo2* solver) const;

  bool Active() const { return active_; }
  int Rows() const { return rows_; }
  int LeftOut() const { return active_ ? rows_ - kept_ : 0; }
  void Off() { active_ = false; }

 private:
  std::array<btSolverConstraint, kMaxRows> scratch_{};
  std::array<int, kMaxRows> chosen_{};
  Rates rates_;
  int rows_ = 0;
  int kept_ = 0;
  bool active_ = false;
};

// A Bullet joint that hands the solver only the rows that can move its bodies.
template <class Joint>
class PlanarConstraint : public Joint {
 public:
  using Joint::Joint;

  void getInfo1(btTypedConstraint::btConstraintInfo1* info) override {
    Joint::getInfo1(info);
    const int rows = info->m_numConstraintRows;
    if (rows <= 0 || rows > PlanarRows::kMaxRows) {
      rows_.Off();
      return;
    }
    // Filled now at the solver's usual rates, these are most often the very rows the solver
    // asks for next (the body poses do not change in between).
    btTypedConstraint::btConstraintInfo2 all = rows_.Scratch(rows);
    Joint::getInfo2(&all);
    info->m_numConstraintRows = rows_.Choose(this->getRigidBodyA(), this->getRigidBodyB(), rows);
  }

  void getInfo2(btTypedConstraint::btConstraintInfo2* info) override {
    if (!rows_.Active()) {
      Joint::getInfo2(info);
      return;
    }
    if (!rows_.FilledAt(*info)) {
      btTypedConstraint::btConstraintInfo2 all = rows_.Scratch(rows_.Rows());
      Joint::getInfo2(&all);
    }
    rows_.Hand(info);
  }

  // How many rows the last step left out.
  int RowsLeftOut() const { return rows_.LeftOut(); }

 private:
  PlanarRows rows_;
};

}  // namespace fl
