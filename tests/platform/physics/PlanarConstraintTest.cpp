#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PlanarConstraint.h"

namespace fltest {
namespace {

// A tiny rig in its own Bullet world, built either with Bullet's own joints or with the planar
// ones: a swingarm hinged to the world with a limit, a wheel hinged to the arm and driven by
// the hinge's motor, and a rider held to the arm by a drive (springs on all six directions, as
// the game's drive uses them).
struct Rig {
  struct Options {
    bool planar = false;  // the planar joints instead of Bullet's own
    bool inPlane = true;  // bodies kept to the plane by their factors
    float tilt = 0;       // the wheel's hinge axis turned out of the plane by this many radians
  };

  explicit Rig(const Options& o) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    arm = AddBody(1.5f, btVector3(1, 2, 0), new btBoxShape(btVector3(0.5f, 0.1f, 0.1f)), o.inPlane);
    wheel = AddBody(0.8f, btVector3(1.5f, 2, 0), new btSphereShape(0.3f), o.inPlane);
    rider = AddBody(1.2f, btVector3(1, 3, 0), new btCapsuleShape(0.15f, 0.6f), o.inPlane);
    wheel->setAngularVelocity(btVector3(0, 0, 4));
    rider->setLinearVelocity(btVector3(1.5f, 0.5f, 0));

    btTransform pivot = btTransform::getIdentity();
    pivot.setOrigin(btVector3(-0.5f, 0, 0));
    btTransform ground = btTransform::getIdentity();
    ground.setOrigin(btVector3(0.5f, 2, 0));
    armHinge = MakeHinge(o.planar, *arm, btTypedConstraint::getFixedBody(), pivot, ground);
    armHinge->setLimit(-0.6f, 0.4f);

    btTransform atEnd = btTransform::getIdentity();
    atEnd.setOrigin(btVector3(0.5f, 0, 0));
    btTransform atHub = btTransform::getIdentity();
    atHub.setRotation(btQuaternion(btVector3(1, 0, 0), o.tilt));
    btTransform armEnd = atEnd;
    armEnd.setRotation(btQuaternion(btVector3(1, 0, 0), o.tilt));
    wheelHinge = MakeHinge(o.planar, *wheel, *arm, atHub, armEnd);
    wheelHinge->enableAngularMotor(true, 6, 0.05f);

    btTransform seat = btTransform::getIdentity();
    seat.setOrigin(btVector3(0, 0.5f, 0));
    btTransform hips = btTransform::getIdentity();
    hips.setOrigin(btVector3(0, -0.5f, 0));
    if (o.planar)
      drive = new fl::PlanarConstraint<btGeneric6DofSpring2Constraint>(*arm, *rider, seat, hips);
    else
      drive = new btGeneric6DofSpring2Constraint(*arm, *rider, seat, hips);
    drive->setLinearLowerLimit(btVector3(1, 1, 1));
    drive->setLinearUpperLimit(btVector3(-1, -1, -1));
    drive->setAngularLowerLimit(btVector3(1, 1, 1));
    drive->setAngularUpperLimit(btVector3(-1, -1, -1));
    for (int i = 0; i < 6; ++i) {
      drive->enableSpring(i, true);
      drive->setStiffness(i, i < 3 ? 300.0f : 60.0f, false);
      drive->setDamping(i, i < 3 ? 10.0f : 3.0f);
    }
    drive->setEquilibriumPoint();
    for (btTypedConstraint* c : Joints()) world->addConstraint(c, true);
  }

  ~Rig() {
    for (btTypedConstraint* c : Joints()) {
      world->removeConstraint(c);
      delete c;
    }
    for (btRigidBody* b : bodies) {
      world->removeRigidBody(b);
      delete b->getMotionState();
      delete b->getCollisionShape();
      delete b;
    }
  }

  std::vector<btTypedConstraint*> Joints() const { return {armHinge, wheelHinge, drive}; }

  btRigidBody* AddBody(float mass, const btVector3& at, btCollisionShape* shape, bool inPlane) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    auto* b = new btRigidBody(mass, new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), at)),
                              shape, inertia);
    if (inPlane) {
      b->setLinearFactor(btVector3(1, 1, 0));
      b->setAngularFactor(btVector3(0, 0, 1));
    }
    b->setActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(b);
    bodies.push_back(b);
    return b;
  }

  static btHingeConstraint* MakeHinge(bool planar, btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                      const btTransform& fb) {
    if (planar) return new fl::PlanarConstraint<btHingeConstraint>(a, b, fa, fb, false);
    return new btHingeConstraint(a, b, fa, fb, false);
  }

  // Every body's pose and velocities, bit for bit.
  std::vector<unsigned char> State() const {
    std::vector<unsigned char> out;
    auto put = [&out](const btVector3& v) {
      const auto* p = reinterpret_cast<const unsigned char*>(v.m_floats);
      out.insert(out.end(), p, p + 3 * sizeof(btScalar));
    };
    for (const btRigidBody* b : bodies) {
      const btTransform& t = b->getWorldTransform();
      put(t.getOrigin());
      for (int r = 0; r < 3; ++r) put(t.getBasis()[r]);
      put(b->getLinearVelocity());
      put(b->getAngularVelocity());
    }
    return out;
  }

  template <class Joint>
  static int LeftOut(btTypedConstraint* c) {
    auto* p = dynamic_cast<fl::PlanarConstraint<Joint>*>(c);
    return p ? p->RowsLeftOut() : -1;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<btRigidBody*> bodies;
  btRigidBody* arm = nullptr;
  btRigidBody* wheel = nullptr;
  btRigidBody* rider = nullptr;
  btHingeConstraint* armHinge = nullptr;
  btHingeConstraint* wheelHinge = nullptr;
  btGeneric6DofSpring2Constraint* drive = nullptr;
};

TEST(PlanarConstraint, RidesBitForBitAsBulletsOwnJointsAndLeavesOutOnlyWhatCannotMove) {
  struct Case {
    std::string name;
    bool inPlane;
    float tilt;
    int armLeftOut, wheelLeftOut, driveLeftOut;
  };
  // In the plane, each hinge sheds its pull along the axis and its two turns across it, the
  // drive its springs along z and about x and y. A body free in 3D keeps every row of its
  // joints. A hinge axis turned about x by a hair keeps all rows but its turn about x (which
  // still meets the bodies' zero factor about x exactly).
  const Case cases[] = {
      {"in the plane", true, 0, 3, 3, 3},
      {"free in 3D", false, 0, 0, 0, 0},
      {"axis tilted by a hair", true, 1e-4f, 3, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig bullet({false, c.inPlane, c.tilt});
    Rig planar({true, c.inPlane, c.tilt});
    bool limitHit = false;
    for (int step = 0; step < 400; ++step) {
      bullet.world->stepSimulation(0.02f, 0);
      planar.world->stepSimulation(0.02f, 0);
      ASSERT_EQ(bullet.State(), planar.State()) << "step " << step;
      limitHit = limitHit || planar.armHinge->getSolveLimit();
      if (step == 0) {
        EXPECT_EQ(Rig::LeftOut<btHingeConstraint>(planar.armHinge), c.armLeftOut);
        EXPECT_EQ(Rig::LeftOut<btHingeConstraint>(planar.wheelHinge), c.wheelLeftOut);
        EXPECT_EQ(Rig::LeftOut<btGeneric6DofSpring2Constraint>(planar.drive), c.driveLeftOut);
      }
    }
    EXPECT_TRUE(limitHit) << "the arm's limit row was never at work";
    // The rig did move: the wheel's motor spun it and the arm swung down onto its limit.
    EXPECT_GT(std::abs(planar.wheel->getAngularVelocity().z()), 1.0f);
    EXPECT_LT(planar.arm->getWorldTransform().getOrigin().y(), 2.0f);
  }
}

}  // namespace
}  // namespace fltest
