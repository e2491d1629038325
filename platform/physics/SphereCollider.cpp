/*
 * Derives a sphere's world centre, radius and Bullet shape from its local radius and the object's
 * scale.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {
// A sphere can't stretch, so the largest axis decides: scale (1, -3, 2) gives 3.
float MaxAbs(const Vector3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

void SphereCollider::set_radius(float r) {
  if (r <= 0.0f) {
    Log::Warning("SphereCollider: radius must be positive, got " + std::to_string(r) + "; using 0.01");
    r = 0.01f;
  }
  radius_ = r;
  ShapeChanged();
}

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center()); }

float SphereCollider::worldRadius() const { return radius_ * MaxAbs(transform()->lossyScale()); }

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale) const {
  // The floor keeps a shape of some size even at zero scale; worldRadius() and MinExtent() have no
  // such floor.
  return new btSphereShape(std::max(1e-3f, radius_ * MaxAbs(scale)));
}

float SphereCollider::MinExtent(const Vector3& scale) const { return radius_ * MaxAbs(scale); }
