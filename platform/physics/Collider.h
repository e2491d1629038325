#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

class btCollisionShape;
class Rigidbody;
struct PhysicsEntry;

// Surface properties. Contacts combine both sides by their average.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

// Base of every collider. A collider takes part in the physics world while its
// object is active and the collider is enabled; it leaves the world at once
// when either stops or when its object's destruction is requested.
//
// A solid collider on an object with a Rigidbody becomes that body's shape;
// otherwise it is static. A trigger is never solid: it reports the colliders
// that overlap it through OnTriggerEnter/OnTriggerExit (a static trigger sees
// dynamic and kinematic bodies, never another trigger or static collider).
//
// Contact callbacks go to every Behaviour of both objects (enabled or not,
// as long as the object is active and not being destroyed).
class Collider : public Behaviour {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool value);
  // Offset of the shape from the object's origin, in the object's frame.
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& c);
  const PhysicsMaterial& material() const { return material_; }
  void set_material(const PhysicsMaterial& m);

  // The body this collider is part of (its object's Rigidbody), or null.
  Rigidbody* attachedRigidbody() const;
  // True while the collider is in the physics world.
  bool inWorld() const { return entry_ != nullptr; }

  // Engine use: builds a Bullet shape for the given world scale (caller owns it).
  virtual btCollisionShape* CreateShape(const Vector3& scale) const = 0;
  // Smallest half-size of the shape (continuous collision settings).
  virtual float MinExtent(const Vector3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Call after a change of size or mesh.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector3 center_{0, 0, 0};
  PhysicsMaterial material_;
  bool registered_ = false;
  PhysicsEntry* entry_ = nullptr;  // never copied
};
