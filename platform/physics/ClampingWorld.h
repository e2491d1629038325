#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

// The rigid world of the engine. Continuous collision by motion clamping
// only: a fast ball stops where it meets the rim and bounces off it in the
// next step. Bullet's predictive contacts would also stop it, but with no
// restitution, killing the bounce.
//
// The step's per-body bookkeeping walks a kept list of the bodies instead of
// every collision object, and a body that has not moved since the last step
// takes the answers it had then: the bounds of a still static or kinematic
// body, and the velocities a kinematic body's save derives from its two
// poses. Both are functions of inputs that are compared bit for bit, and the
// broadphase is still told the bounds of every active body in the world's
// order, so every step gives the same values in the same order as Bullet's.
//
// Objects that are not rigid bodies (static colliders, triggers) are listed
// only if they are active when the list is made: the engine puts them to
// sleep when they join and moves them itself.
class ClampingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void updateAabbs() override;

  // Off: every step does Bullet's own walks (for comparisons).
  void set_keepAnswers(bool keep) { keep_ = keep; }

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
  void saveKinematicState(btScalar timeStep) override;

 private:
  struct Listed {
    btCollisionObject* object = nullptr;
    btRigidBody* body = nullptr;  // null for other objects
    // Bounds last given for a static or kinematic object, and its pose then.
    bool bounds = false;
    btTransform boundsAt;
    btVector3 min, max;
    // A kinematic body's last save: the two poses, the step and the velocities.
    bool motion = false;
    btTransform from, to;
    btScalar step = 0;
    btVector3 linear, angular;
  };

  void Relist();

  std::vector<Listed> listed_;
  bool stale_ = true;
  bool keep_ = true;
};
