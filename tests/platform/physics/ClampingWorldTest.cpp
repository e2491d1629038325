// The rigid world's kept answers (bounds of still bodies, a still kinematic
// body's velocities, the kept list of bodies) against Bullet's own walks: the
// same court stepped in both must agree bit for bit after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/ClampingWorld.h"

namespace {

struct Court {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  ClampingWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ball{0.12f};
  btBoxShape floor{btVector3(5, 0.5f, 5)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  btRigidBody* held = nullptr;    // kinematic, moved, then still, then turned
  btRigidBody* racked = nullptr;  // kinematic, never moved; leaves and rejoins
  std::vector<btRigidBody*> bodies;

  explicit Court(bool keep) {
    world.set_keepAnswers(keep);
    world.setGravity(btVector3(0, -9.81f, 0));
    auto* ground = new btCollisionObject();
    ground->setCollisionShape(&floor);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(ground, 1, -1);
    ground->setActivationState(ISLAND_SLEEPING);
    objects.emplace_back(ground);
    held = Kinematic(btVector3(-1, 1, 0));
    racked = Kinematic(btVector3(1, 0.5f, 0));
    // One ball lands on the racked ball, one is thrown through the held one.
    Dynamic(btVector3(1.05f, 1.5f, 0), btVector3(0, 0, 0));
    Dynamic(btVector3(-3, 1, 0), btVector3(30, 0, 0));
  }

  btRigidBody* Kinematic(const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &ball);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    auto* b = new btRigidBody(info);
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b);
    objects.emplace_back(b);
    bodies.push_back(b);
    return b;
  }

  void Dynamic(const btVector3& at, const btVector3& velocity) {
    btVector3 inertia;
    ball.calculateLocalInertia(0.6f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(0.6f, nullptr, &ball, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_restitution = 0.8f;
    auto* b = new btRigidBody(info);
    b->setLinearVelocity(velocity);
    b->setCcdMotionThreshold(0.02f);
    b->setCcdSweptSphereRadius(0.11f);
    world.addRigidBody(b);
    objects.emplace_back(b);
    bodies.push_back(b);
  }

  void Step(int i) {
    if (i < 100) {
      held->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-1, 1 + 0.004f * i, 0)));
    } else if (i >= 200 && i < 250) {
      btTransform t = held->getWorldTransform();
      t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.02f * (i - 200)));
      held->setWorldTransform(t);
    }
    if (i == 150) {
      world.removeRigidBody(racked);
      world.addRigidBody(racked);
    }
    world.stepSimulation(1.0f / 120.0f, 0, 1.0f / 120.0f);
  }
};

template <typename T>
bool Bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(ClampingWorld, KeptAnswersStepAsBulletDoes) {
  Court kept(true), plain(false);
  for (int i = 0; i < 300; ++i) {
    kept.Step(i);
    plain.Step(i);
    ASSERT_EQ(kept.world.getDispatcher()->getNumManifolds(), plain.world.getDispatcher()->getNumManifolds())
        << "step " << i;
    ASSERT_EQ(kept.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
              plain.broadphase.getOverlappingPairCache()->getNumOverlappingPairs())
        << "step " << i;
    for (std::size_t b = 0; b < kept.bodies.size(); ++b) {
      const btRigidBody& k = *kept.bodies[b];
      const btRigidBody& p = *plain.bodies[b];
      SCOPED_TRACE(testing::Message() << "step " << i << " body " << b);
      ASSERT_TRUE(Bits(k.getWorldTransform(), p.getWorldTransform()));
      ASSERT_TRUE(Bits(k.getInterpolationWorldTransform(), p.getInterpolationWorldTransform()));
      ASSERT_TRUE(Bits(k.getLinearVelocity(), p.getLinearVelocity()));
      ASSERT_TRUE(Bits(k.getAngularVelocity(), p.getAngularVelocity()));
      ASSERT_TRUE(Bits(k.getInterpolationLinearVelocity(), p.getInterpolationLinearVelocity()));
      ASSERT_TRUE(Bits(k.getInterpolationAngularVelocity(), p.getInterpolationAngularVelocity()));
      ASSERT_TRUE(Bits(k.getBroadphaseHandle()->m_aabbMin, p.getBroadphaseHandle()->m_aabbMin));
      ASSERT_TRUE(Bits(k.getBroadphaseHandle()->m_aabbMax, p.getBroadphaseHandle()->m_aabbMax));
    }
  }
  // The court did what it is for: the dropped ball rolled off the racked one
  // and the thrown one bounced back off the held one.
  EXPECT_GT(kept.bodies[2]->getWorldTransform().getOrigin().x(), 1.5f);
  EXPECT_LT(kept.bodies[3]->getWorldTransform().getOrigin().x(), -1.5f);
}

}  // namespace
