#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

struct PhysicsEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body moved by the physics world. Its shape is made of the solid colliders
// on its own object.
//  - dynamic: the world drives the object's transform; code that moves the
//    transform teleports the body (velocities kept). Parenting the object
//    elsewhere keeps the body where it is.
//  - kinematic: the body follows the object's transform (a ball carried in a
//    hand) and pushes dynamic bodies, nothing pushes it.
//
// Velocities read and written here are the true velocities of the flight:
// the world integrates with semi-implicit Euler, which would put a thrown body
// g·h/2·t below its analytic arc, so a velocity given to a body under gravity
// is stored shifted by half a step of gravity and read back unshifted. A body
// launched with an analytic velocity then follows the analytic arc.
class Rigidbody : public ComponentT<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float m);
  // Linear drag (1/s) and angular drag (1/s).
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  // Angular speeds above this are clamped at every step (rad/s).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void set_maxAngularVelocity(float w);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool k);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool g);

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& w);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // VelocityChange adds straight to the angular velocity, whatever the mass.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // World pose of the body.
  Vector3 position() const;
  Quaternion rotation() const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  bool inWorld() const { return entry_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void ApplyVelocityToBody(const Vector3& v);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Values kept while the body is out of the world.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  bool registered_ = false;
  PhysicsEntry* entry_ = nullptr;  // never copied
};
