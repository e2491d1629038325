/*
 * Keeps a box's full side lengths positive and builds the Bullet box, which takes half extents,
 * for a given scale.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"

void BoxCollider::set_size(const Vector3& s) {
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) {
    Log::Warning("BoxCollider: every side must be positive; negative or zero sides become 0.01");
    size_ = glm::max(s, Vector3(0.01f));
  } else {
    size_ = s;
  }
  ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale) const {
  // abs accepts mirrored scales, and the floor keeps a side scaled to zero from going flat: size 2
  // at scale -3 gives half 3.
  Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-3f));
  auto* box = new btBoxShape(ToBt(half));
  // Thin boxes (a trigger a centimetre deep) need a margin below their half size.
  box->setMargin(std::min(0.004f, std::min({half.x, half.y, half.z}) * 0.5f));
  return box;
}

float BoxCollider::MinExtent(const Vector3& scale) const {
  Vector3 half = glm::abs(size_ * scale) * 0.5f;
  return std::min({half.x, half.y, half.z});
}
