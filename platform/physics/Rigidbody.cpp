/*
 * Lets game code read and push one Bullet body, and keeps working on stored fields while there is
 * no body. Accessors look the body up through entry_ and fall back to the fields when it is
 * missing. Mass, drag and mode setters store their value and then notify PhysicsWorld, while
 * velocities and forces go straight to the body and wake it. Linear velocity passes through
 * HalfStepShift in both directions, so raw Bullet velocities must not be mixed with the ones used
 * here. A kinematic body reports zero velocity and ignores velocities, forces and torques.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Null covers both a missing entry and an object that is not a rigid body, so callers need a
// single test.
btRigidBody* BodyOf(PhysicsEntry* e) { return e ? btRigidBody::upcast(e->object) : nullptr; }
}  // namespace

// Velocities are read through the getters, because the source's fields can be out of date while
// its body is live. registered_ and entry_ keep their defaults, so the copy starts outside the
// world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentT<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (entry_) PhysicsWorld::Get().RemoveRigidbody(this);
}

// The velocity Bullet holds differs from the true one by half a step of gravity
// (see the class comment).
static Vector3 HalfStepShift(const Rigidbody& rb) {
  // With gravity -9.81 and a step of 0.02 the shift is +0.0981 upward. The step then adds -0.1962,
  // leaving the body to move at 0.0981 below the given speed, which is the true average over that
  // step.
  if (!Physics::halfStepCompensation() || rb.isKinematic() || !rb.useGravity()) return Vector3(0.0f);
  return -Physics::gravity() * (0.5f * Time::fixedDeltaTime());
}

void Rigidbody::set_mass(float m) {
  // Written as a negated test so that NaN is replaced too.
  if (!(m > 0.0f)) {
    Log::Warning("Rigidbody: mass must be positive, got " + std::to_string(m) + "; using 1e-4");
    m = 1e-4f;
  }
  mass_ = m;
  PhysicsWorld::Get().RigidbodyChanged(this);
}

void Rigidbody::set_drag(float d) {
  // With 0 as the first argument, std::max also turns NaN into 0.
  drag_ = std::max(0.0f, d);
  PhysicsWorld::Get().RigidbodyChanged(this);
}

void Rigidbody::set_angularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  PhysicsWorld::Get().RigidbodyChanged(this);
}

void Rigidbody::set_maxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

void Rigidbody::set_isKinematic(bool k) {
  if (isKinematic_ == k) return;
  if (k) {
    // Clears the stored velocities so that no old motion is left in them when the body turns
    // dynamic again.
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
  }
  isKinematic_ = k;
  PhysicsWorld::Get().RigidbodyChanged(this);
}

void Rigidbody::set_useGravity(bool g) {
  if (useGravity_ == g) return;
  // The shift depends on useGravity_, so the true velocity is read under the old flag and written
  // back under the new one. Otherwise the velocity read back would jump by half a step of gravity.
  Vector3 v = velocity();
  useGravity_ = g;
  PhysicsWorld::Get().RigidbodyChanged(this);
  set_velocity(v);
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* body = BodyOf(entry_);
  if (!body) return velocity_;
  if (isKinematic_) return Vector3(0.0f);
  Vector3 v = ToVec(body->getLinearVelocity());
  // Sleep() stores a plain zero without the shift, so a sleeping body is read as it is; removing
  // the shift would report a resting body as falling.
  return body->isActive() ? v - HalfStepShift(*this) : v;
}

void Rigidbody::ApplyVelocityToBody(const Vector3& v) {
  btRigidBody* body = BodyOf(entry_);
  if (!body || isKinematic_) return;
  body->setLinearVelocity(ToBt(v + HalfStepShift(*this)));
  // Forces the body awake; asleep, it would not move, and velocity() would return the shifted
  // value.
  body->activate(true);
}

void Rigidbody::set_velocity(const Vector3& v) {
  if (isKinematic_) return;
  velocity_ = v;
  ApplyVelocityToBody(v);
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* body = BodyOf(entry_);
  if (!body) return angularVelocity_;
  // Gravity does not change spin, so there is no shift to remove.
  return isKinematic_ ? Vector3(0.0f) : ToVec(body->getAngularVelocity());
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
  if (isKinematic_) return;
  angularVelocity_ = w;
  if (btRigidBody* body = BodyOf(entry_)) {
    body->setAngularVelocity(ToBt(w));
    body->activate(true);
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* body = BodyOf(entry_);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // Bullet divides by mass, so an acceleration is multiplied by it first.
      Vector3 f = mode == ForceMode::Force ? force : force * mass_;
      if (body) {
        body->applyCentralForce(ToBt(f));
        body->activate(true);
      } else {
        // With no body to gather forces, one fixed step's worth is added at once: force 10 on mass
        // 2 with a step of 0.02 adds 0.1.
        velocity_ += f / mass_ * Time::fixedDeltaTime();
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      // Going through the getter and setter takes the shift off and puts it back once, and works
      // with or without a body.
      set_velocity(velocity() + (mode == ForceMode::Impulse ? force / mass_ : force));
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* body = BodyOf(entry_);
  switch (mode) {
    case ForceMode::VelocityChange:
      set_angularVelocity(angularVelocity() + torque);
      break;
    case ForceMode::Acceleration:
      // Applied to the angular velocity at once and independent of inertia, whereas Force is
      // gathered by Bullet until the step.
      set_angularVelocity(angularVelocity() + torque * Time::fixedDeltaTime());
      break;
    case ForceMode::Impulse:
      if (body) {
        body->applyTorqueImpulse(ToBt(torque));
        body->activate(true);
      } else {
        // The inertia is known only to the body, so without one the mass stands in for it: torque
        // 4 on mass 2 adds 2.
        angularVelocity_ += torque / mass_;
      }
      break;
    case ForceMode::Force:
      if (body) {
        body->applyTorque(ToBt(torque));
        body->activate(true);
      } else {
        angularVelocity_ += torque / mass_ * Time::fixedDeltaTime();
      }
      break;
  }
}

Vector3 Rigidbody::position() const {
  // While a body exists its pose wins over the transform.
  if (btRigidBody* body = BodyOf(entry_)) return ToVec(body->getWorldTransform().getOrigin());
  return transform() ? transform()->position() : Vector3(0.0f);
}

Quaternion Rigidbody::rotation() const {
  if (btRigidBody* body = BodyOf(entry_)) return ToQuat(body->getWorldTransform().getRotation());
  return transform() ? transform()->rotation() : Quat::identity;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = BodyOf(entry_);
  return body && !isKinematic_ && !body->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = BodyOf(entry_)) body->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* body = BodyOf(entry_);
  if (!body || isKinematic_) return;
  // Zeros are written directly, not through set_velocity, which would add the gravity shift and
  // wake the body.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::OnEnable() {
  // The flag changes before the world is called, so it already holds the new state during the
  // call.
  registered_ = true;
  PhysicsWorld::Get().AddRigidbody(this);
}

void Rigidbody::OnDisable() {
  registered_ = false;
  PhysicsWorld::Get().RemoveRigidbody(this);
}

void Rigidbody::OnDestroy() {
  registered_ = false;
  PhysicsWorld::Get().RemoveRigidbody(this);
}
