#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void set_radius(float r);
  // World-space centre of the sphere and its radius after scaling.
  Vector3 worldCenter() const;
  float worldRadius() const;

  btCollisionShape* CreateShape(const Vector3& scale) const override;
  float MinExtent(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
};
