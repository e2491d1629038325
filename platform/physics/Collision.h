#pragma once
#include <string>

#include "platform/math/Math.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component learns about a contact in OnCollisionEnter: the other side
// and where and how fast the two met.
class Collision {
 public:
  Collider* collider = nullptr;       // the other collider
  Rigidbody* rigidbody = nullptr;     // the other body, null for a static collider
  Vector3 point{0, 0, 0};             // contact point in world space
  Vector3 normal{0, 1, 0};            // from the other collider toward this one
  Vector3 relativeVelocity{0, 0, 0};  // other's velocity minus this one's, before the contact

  GameObject* gameObject() const;
  Transform* transform() const;
  // Name and tag of the other object.
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }
};
