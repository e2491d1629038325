/*
 * Declares a box-shaped collider that stores its size unscaled and applies scale only when asked
 * for a shape or extent.
 */
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  // Full size along the object's axes.
  const Vector3& size() const { return size_; }
  void set_size(const Vector3& s);

  btCollisionShape* CreateShape(const Vector3& scale) const override;
  float MinExtent(const Vector3& scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};
