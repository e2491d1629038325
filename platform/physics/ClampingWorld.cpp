/*
 * Adding or removing an object marks the kept list stale, and the next walk of a step rebuilds it
 * before using it. Both walks then go through the entries in the world's order, each entry holding
 * its own last inputs and answers. A rebuild makes blank entries, so the first visit after it
 * computes everything anew. With keep_ off, both walks are Bullet's own.
 */
#include "platform/physics/ClampingWorld.h"

#include <cstring>

namespace {
// Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs only a recomputation.
bool Same(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }
}  // namespace

void ClampingWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  stale_ = true;
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void ClampingWorld::addRigidBody(btRigidBody* body) {
  stale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void ClampingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  stale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void ClampingWorld::removeRigidBody(btRigidBody* body) {
  stale_ = true;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void ClampingWorld::removeCollisionObject(btCollisionObject* object) {
  stale_ = true;
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void ClampingWorld::Relist() {
  stale_ = false;
  listed_.clear();
  const btCollisionObjectArray& objects = getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btRigidBody* body = btRigidBody::upcast(o);
    // A non-rigid object asleep now stays unlisted, even if it wakes, until an add or remove
    // causes another relisting.
    if (!body && !o->isActive()) continue;
    Listed& l = listed_.emplace_back();
    l.object = o;
    l.body = body;
  }
}

void ClampingWorld::updateAabbs() {
  if (!keep_ || getForceUpdateAllAabbs()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  if (stale_) Relist();
  btBroadphaseInterface* broadphase = getBroadphase();
  for (Listed& l : listed_) {
    btCollisionObject* o = l.object;
    if (!o->isActive()) continue;
    // A static-flagged object's bounds come from its pose alone (no swept
    // part), and they are always handed on.
    const bool still = o->isStaticObject();
    if (still && l.bounds && Same(o->getWorldTransform(), l.boundsAt)) {
      broadphase->setAabb(o->getBroadphaseHandle(), l.min, l.max, m_dispatcher1);
      continue;
    }
    updateSingleAabb(o);
    // Cleared for a moving object, so bounds kept from an earlier static spell are not reused.
    l.bounds = still;
    if (still) {
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      l.boundsAt = o->getWorldTransform();
      l.min = proxy->m_aabbMin;
      l.max = proxy->m_aabbMax;
    }
  }
}

void ClampingWorld::saveKinematicState(btScalar timeStep) {
  if (!keep_) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  if (stale_) Relist();
  for (Listed& l : listed_) {
    btRigidBody* body = l.body;
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    const btTransform& from = body->getInterpolationWorldTransform();
    const btTransform& to = body->getWorldTransform();
    // A motion state supplies the pose inside the save itself, so `to` read here may not be the
    // pose used; the remembered answer is dropped.
    if (timeStep == btScalar(0) || body->getMotionState()) {
      l.motion = false;
      body->saveKinematicState(timeStep);
      continue;
    }
    if (l.motion && l.step == timeStep && Same(from, l.from) && Same(to, l.to)) {
      // The velocities follow from the two poses and the step alone.
      body->setLinearVelocity(l.linear);
      body->setAngularVelocity(l.angular);
      body->setInterpolationLinearVelocity(l.linear);
      body->setInterpolationAngularVelocity(l.angular);
      body->setInterpolationWorldTransform(to);
      continue;
    }
    // Copied before the save, because the save advances the interpolation pose that `from` refers
    // to.
    l.from = from;
    l.to = to;
    l.step = timeStep;
    body->saveKinematicState(timeStep);
    l.linear = body->getLinearVelocity();
    l.angular = body->getAngularVelocity();
    l.motion = true;
  }
}
