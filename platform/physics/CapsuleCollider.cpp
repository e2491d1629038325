/*
 * Keeps a capsule's dimensions and axis within range and builds the matching Bullet capsule for a
 * given scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"

void CapsuleCollider::set_radius(float r) {
  radius_ = std::max(1e-3f, r);
  ShapeChanged();
}

void CapsuleCollider::set_height(float h) {
  height_ = std::max(0.0f, h);
  ShapeChanged();
}

void CapsuleCollider::set_direction(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warning("CapsuleCollider: direction must be 0, 1 or 2, got " + std::to_string(axis) + "; using 1 (y)");
    axis = 1;
  }
  direction_ = axis;
  ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale) const {
  Vector3 s = glm::abs(scale);
  float along = direction_ == 0 ? s.x : (direction_ == 1 ? s.y : s.z);
  // Caps stay round, so under uneven scale the larger of the two cross axes sets the radius.
  float across = direction_ == 0 ? std::max(s.y, s.z) : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  float r = std::max(1e-3f, radius_ * across);
  // Bullet wants the length between the cap centres: height 2 and radius 0.5 leave 1. A height
  // below two radii leaves 0, a sphere.
  float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
  if (direction_ == 0) return new btCapsuleShapeX(r, cylinder);
  if (direction_ == 2) return new btCapsuleShapeZ(r, cylinder);
  return new btCapsuleShape(r, cylinder);
}

float CapsuleCollider::MinExtent(const Vector3& scale) const {
  Vector3 s = glm::abs(scale);
  // Taking the smallest of all three scales keeps this at or below the radius CreateShape uses.
  return radius_ * std::min({s.x, s.y, s.z});
}
