/*
 * Reports a collider's enabling, disabling and changes to the PhysicsWorld singleton. registered_
 * is set before AddCollider and cleared before RemoveCollider, and a shape change made while it is
 * false is only stored.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// registered_ and entry_ keep their defaults, so a copy is outside the world until its own
// OnEnable.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), center_(other.center_), material_(other.material_) {}

Collider::~Collider() {
  if (entry_) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::set_isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::set_center(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::set_material(const PhysicsMaterial& m) {
  material_ = m;
  PhysicsWorld::Get().ApplyMaterial(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A trigger is never part of a body, even beside a Rigidbody.
  if (isTrigger_ || !gameObject()) return nullptr;
  return GetComponent<Rigidbody>();
}

void Collider::ShapeChanged() {
  if (registered_) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::OnEnable() {
  registered_ = true;
  PhysicsWorld::Get().AddCollider(this);
}

void Collider::OnDisable() {
  registered_ = false;
  PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnDestroy() {
  registered_ = false;
  PhysicsWorld::Get().RemoveCollider(this);
}
