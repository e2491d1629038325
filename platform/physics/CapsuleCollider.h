#pragma once
#include "platform/physics/Collider.h"

// A capsule along one of the object's axes (0 = x, 1 = y, 2 = z). `height`
// is the full length including both caps.
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void set_radius(float r);
  float height() const { return height_; }
  void set_height(float h);
  int direction() const { return direction_; }
  void set_direction(int axis);

  btCollisionShape* CreateShape(const Vector3& scale) const override;
  float MinExtent(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};
