#include "platform/physics/CharacterController.h"

#include <cstring>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// How far (m) rounding may carry a resting capsule between frames while it
// still counts as standing where it stood.
constexpr float kRestTolerance = 1e-5f;

// Finds the first static solid that a sweep meets.
struct StaticSweep : btCollisionWorld::ClosestConvexResultCallback {
  StaticSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {
    m_collisionFilterGroup = PhysicsGroup::Dynamic;
    m_collisionFilterMask = PhysicsGroup::Static;
  }
};
}  // namespace

int CharacterController::Move(const Vector3& motion) {
  Transform* t = transform();
  if (!t) return None;
  grounded_ = false;
  flags_ = None;
  if (!isActiveAndEnabled()) return None;
  Vector3 scale = glm::abs(t->lossyScale());
  float r = std::max(1e-3f, radius * std::max(scale.x, scale.z));
  float cylinder = std::max(0.0f, height * scale.y - 2.0f * r);
  btCapsuleShape capsule(r, cylinder);
  Vector3 start = t->TransformPoint(center);
  Vector3 pos = start;
  Vector3 remaining = motion;
  float cosLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
  auto* world = PhysicsWorld::Get().dynamicsWorld();
  const std::uint64_t statics = PhysicsWorld::Get().staticsVersion();
  const Memo& m = memo_;
  const bool resting = m.valid && m.grounded && m.end == m.start;
  bool reused = false;
  if (resting && m.motion == motion && Vec3::Distance(start, m.start) < kRestTolerance && m.radius == r &&
      m.cylinder == cylinder && m.skin == skinWidth && m.cosLimit == cosLimit && m.statics == statics) {
    // Standing on the ground and pressed down by the same step as before:
    // the sweep would stop at once again. Take its answer.
    pos = start;
    flags_ = m.flags;
    grounded_ = true;
    remaining = Vector3(0.0f);
    reused = true;
  }
  for (int iteration = 0; iteration < 4; ++iteration) {
    float dist = Vec3::Magnitude(remaining);
    if (dist < 1e-6f) break;
    Vector3 dir = remaining / dist;
    // Sweep one skin further so that a body resting a skin above the ground still finds it.
    Vector3 to = pos + dir * (dist + skinWidth);
    btTransform from(btQuaternion::getIdentity(), ToBt(pos)), target(btQuaternion::getIdentity(), ToBt(to));
    StaticSweep cb(from.getOrigin(), target.getOrigin());
    world->convexSweepTest(&capsule, from, target, cb);
    if (!cb.hasHit()) {
      pos += remaining;
      break;
    }
    float hitDist = cb.m_closestHitFraction * (dist + skinWidth);
    float travel = Mathf::Clamp(hitDist - skinWidth, 0.0f, dist);
    pos += dir * travel;
    Vector3 n = Vec3::Normalized(ToVec(cb.m_hitNormalWorld));
    if (n.y >= cosLimit) {
      flags_ |= Below;
      grounded_ = true;
    } else if (n.y <= -cosLimit) {
      flags_ |= Above;
    } else {
      flags_ |= Sides;
    }
    remaining = dir * (dist - travel);
    remaining -= n * Vec3::Dot(remaining, n);  // slide along what was hit
  }
  // Only a real sweep is remembered, so that drift within the tolerance cannot add up.
  if (!reused) memo_ = Memo{true, start, motion, r, cylinder, skinWidth, cosLimit, statics, pos, flags_, grounded_};
  // set_position, with the local position it works out: standing still, the
  // round trip through the parent usually gives back the same bits, and then
  // nothing moved and nothing below needs telling.
  const Vector3 target = t->position() + (pos - start);
  const Transform* parent = t->parent();
  const Vector3 local = parent ? parent->InverseTransformPoint(target) : target;
  if (std::memcmp(&local, &t->localPosition(), sizeof(Vector3)) != 0) t->set_localPosition(local);
  float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? (pos - start) / dt : Vector3(0.0f);
  return flags_;
}
