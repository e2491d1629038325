/*
 * Forwards gravity, stepping and ray queries to the current PhysicsWorld and keeps one setting of
 * its own in the engine state. Once Install has run, the engine's fixed step drives the same world
 * step that Simulate runs by hand.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
struct Settings {
  bool compensation = true;
};
bool& Compensation() { return EngineState::Get<Settings>().compensation; }
}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::set_gravity(const Vector3& g) { PhysicsWorld::Get().set_gravity(g); }

bool Physics::halfStepCompensation() { return Compensation(); }
void Physics::set_halfStepCompensation(bool on) { Compensation() = on; }

int Physics::bodyCount() { return PhysicsWorld::Get().entryCount(); }

// A zero or negative step does nothing.
void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool includeTriggers) {
  Vector3 dir = Vec3::Normalized(direction);
  // Written as a negation so that a NaN distance also counts as a miss; on every miss hit is left
  // untouched.
  if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  // Distance ignores the direction's length: direction (0, 0, 2) with maxDistance 5 ends 5 units
  // along z. The cap keeps an infinite distance finite.
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, 1e6f));
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // Bullet checks both sides' masks, and static colliders accept only Dynamic, so a ray in another
  // group would miss them.
  cb.m_collisionFilterGroup = PhysicsGroup::Dynamic;
  cb.m_collisionFilterMask = PhysicsGroup::Dynamic | PhysicsGroup::Kinematic | PhysicsGroup::Static |
                             (includeTriggers ? PhysicsGroup::Trigger : 0);
  PhysicsWorld::Get().dynamicsWorld()->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  auto* entry = static_cast<PhysicsEntry*>(cb.m_collisionObject->getUserPointer());
  if (!entry) return false;
  hit.collider = entry->collider.get();
  // Null for static colliders and triggers.
  hit.rigidbody = entry->rigidbody.get();
  hit.point = ToVec(cb.m_hitPointWorld);
  hit.normal = ToVec(cb.m_hitNormalWorld);
  hit.distance = Vec3::Distance(origin, hit.point);
  return true;
}

void Physics::Install() {
  // A second hook would step the world twice per fixed step.
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Stage::FixedStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
}
