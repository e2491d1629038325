#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletSoftBody/btDefaultSoftBodySolver.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Both sides' materials are averaged (Bullet would multiply them).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
  const btCollisionObject* oa = a->getCollisionObject();
  const btCollisionObject* ob = b->getCollisionObject();
  cp.m_combinedFriction = 0.5f * (oa->getFriction() + ob->getFriction());
  cp.m_combinedRestitution = 0.5f * (oa->getRestitution() + ob->getRestitution());
  return true;
}

}  // namespace

namespace PhysicsGroup {
int MaskFor(int group) {
  switch (group) {
    case Dynamic:
      return Dynamic | Kinematic | Static | Trigger;
    case Kinematic:
      return Dynamic | Trigger;
    case Static:
      return Dynamic;
    case Trigger:
      return Dynamic | Kinematic;
    case ClothProxy:
      return Cloth;
    case Cloth:
      return ClothProxy;
    default:
      return 0;
  }
}
}  // namespace PhysicsGroup

// Continuous collision by motion clamping only: a fast ball stops where it
// meets the rim and bounces off it in the next step. Bullet's predictive
// contacts would also stop it, but with no restitution, killing the bounce.
class ClampingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

namespace {
// Bullet's default pools hold 4,096 contact manifolds and as many pair
// algorithms, cleared when a world is made (once a scene). A court never has
// more than a few hundred pairs at once; past the pool Bullet allocates each
// one by itself, with the same result.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

// The Bullet objects of the rigid world.
class RigidBackend {
 public:
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  ClampingWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The nets' world: soft bodies and kinematic stand-ins for the balls.
class ClothBackend {
 public:
  btSoftBodyRigidBodyCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDefaultSoftBodySolver softSolver;
  btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config, &softSolver};
  btSoftBodyWorldInfo& info() { return world.getWorldInfo(); }
};

PhysicsWorld& PhysicsWorld::Get() { return EngineState::Get<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() { gContactAddedCallback = CombineMaterials; }

PhysicsWorld::~PhysicsWorld() {
  while (!entries_.empty()) DestroyEntry(entries_.back().get());
}

RigidBackend& PhysicsWorld::rigid() {
  if (!rigid_) {
    rigid_ = std::make_unique<RigidBackend>();
    rigid_->world.setGravity(ToBt(gravity_));
    // Only moving bodies need new bounds each step; moved static colliders update their own.
    rigid_->world.setForceUpdateAllAabbs(false);
  }
  return *rigid_;
}

ClothBackend& PhysicsWorld::cloth() {
  if (!cloth_) {
    cloth_ = std::make_unique<ClothBackend>();
    auto& info = cloth_->info();
    info.m_broadphase = &cloth_->broadphase;
    info.m_dispatcher = &cloth_->dispatcher;
    info.air_density = 1.2f;
    info.water_density = 0;
    info.m_sparsesdf.Initialize();
    // Stand-ins' contacts in the order of the stand-ins, not of the broadphase's
    // history, which differs when steps of settled nets are skipped.
    cloth_->world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    cloth_->world.setGravity(ToBt(gravity_));
    info.m_gravity = ToBt(gravity_);
  }
  return *cloth_;
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() { return &rigid().world; }
btSoftRigidDynamicsWorld* PhysicsWorld::clothWorld() { return &cloth().world; }
btSoftBodyWorldInfo& PhysicsWorld::softBodyWorldInfo() { return cloth().info(); }

void PhysicsWorld::set_gravity(const Vector3& g) {
  gravity_ = g;
  gravityDirty_ = true;
  if (rigid_) rigid_->world.setGravity(ToBt(g));
  if (cloth_) {
    cloth_->world.setGravity(ToBt(g));
    cloth_->info().m_gravity = ToBt(g);
  }
}

void PhysicsWorld::Reset() {
  pairs_.clear();
  events_.clear();
  set_gravity(Vector3(0, -9.81f, 0));
}

void PhysicsWorld::PoseOf(const Transform* t, const Vector3& localOffset, Vector3& pos, Quaternion& rot) {
  rot = t->rotation();
  pos = localOffset == Vector3(0.0f) ? t->position() : t->TransformPoint(localOffset);
}

// ---- membership -------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
  if (!c || c->entry_ || c->isDestroying()) return;
  Rigidbody* rb = c->isTrigger() ? nullptr : c->GetComponent<Rigidbody>();
  if (rb && rb->entry_) {
    RebuildBody(rb);
    return;
  }
  CreateStaticEntry(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (!c || !c->entry_) return;
  PhysicsEntry* e = c->entry_;
  if (e->rigidbody) {
    Rigidbody* rb = e->rigidbody.get();
    c->entry_ = nullptr;
    e->parts.erase(std::remove(e->parts.begin(), e->parts.end(), c), e->parts.end());
    if (rb) RebuildBody(rb);
    return;
  }
  DestroyEntry(e);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (!c || !c->entry_) return;
  RemoveCollider(c);
  AddCollider(c);
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  if (!rb || rb->entry_ || rb->isDestroying()) return;
  // Solid colliders of the object stop being static and become the body's shape.
  for (Collider* c : rb->GetComponents<Collider>())
    if (c->entry_ && !c->isTrigger() && !c->entry_->rigidbody) DestroyEntry(c->entry_);
  CreateBodyEntry(rb);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  if (!rb || !rb->entry_) return;
  PhysicsEntry* e = rb->entry_;
  rb->velocity_ = rb->velocity();
  rb->angularVelocity_ = rb->angularVelocity();
  std::vector<Collider*> parts = e->parts;
  DestroyEntry(e);
  // The colliders stay in the world as static ones while they are enabled.
  for (Collider* c : parts)
    if (c->registered_ && !c->isDestroying()) CreateStaticEntry(c);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb) {
  if (!rb || !rb->entry_) return;
  PhysicsEntry* e = rb->entry_;
  auto* body = btRigidBody::upcast(e->object);
  // Going dynamic starts from where the transform is now, at rest unless told otherwise.
  bool wasKinematic = body->isKinematicObject();
  if (wasKinematic && !rb->isKinematic()) {
    Vector3 p;
    Quaternion q;
    PoseOf(rb->transform(), Vector3(0.0f), p, q);
    btTransform tr(ToBt(q), ToBt(p));
    body->setWorldTransform(tr);
    body->setInterpolationWorldTransform(tr);
    e->position = p;
    e->rotation = q;
    e->version = rb->transform()->version();
  }
  Vector3 v = wasKinematic ? rb->velocity_ : rb->velocity();
  Vector3 w = wasKinematic ? rb->angularVelocity_ : rb->angularVelocity();
  ApplyBodySettings(e);
  ReaddToWorld(e);
  if (!rb->isKinematic()) {
    rb->ApplyVelocityToBody(v);
    body->setAngularVelocity(ToBt(w));
  }
}

void PhysicsWorld::ApplyMaterial(Collider* c) {
  if (!c || !c->entry_) return;
  PhysicsEntry* e = c->entry_;
  if (e->collider.get() != c) return;
  e->object->setFriction(c->material().friction);
  e->object->setRestitution(c->material().bounciness);
}

void PhysicsWorld::AddCloth(Cloth* cloth) {
  if (std::find(cloths_.begin(), cloths_.end(), cloth) == cloths_.end()) cloths_.push_back(cloth);
}

void PhysicsWorld::RemoveCloth(Cloth* cloth) {
  cloths_.erase(std::remove(cloths_.begin(), cloths_.end(), cloth), cloths_.end());
  if (cloths_.empty()) cloth_.reset();
}

PhysicsEntry* PhysicsWorld::CreateStaticEntry(Collider* c) {
  ++staticsVersion_;
  watchStale_ = true;
  auto owned = std::make_unique<PhysicsEntry>();
  PhysicsEntry* e = owned.get();
  Transform* t = c->transform();
  e->owner = c->gameObject();
  e->collider = c;
  e->trigger = c->isTrigger();
  e->scale = t->lossyScale();
  e->shape = c->CreateShape(e->scale);
  PoseOf(t, c->center() * e->scale, e->position, e->rotation);
  e->version = t->version();
  auto* obj = new btCollisionObject();
  obj->setCollisionShape(e->shape);
  obj->setWorldTransform(btTransform(ToBt(e->rotation), ToBt(e->position)));
  obj->setUserPointer(e);
  int flags = obj->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  e->object = obj;
  e->group = e->trigger ? PhysicsGroup::Trigger : PhysicsGroup::Static;
  obj->setFriction(c->material().friction);
  obj->setRestitution(c->material().bounciness);
  rigid().world.addCollisionObject(obj, e->group, PhysicsGroup::MaskFor(e->group));
  // Static objects count as asleep, so that resting bodies next to them cost nothing.
  obj->setActivationState(ISLAND_SLEEPING);
  c->entry_ = e;
  entries_.push_back(std::move(owned));
  return e;
}

PhysicsEntry* PhysicsWorld::CreateBodyEntry(Rigidbody* rb) {
  watchStale_ = true;
  auto owned = std::make_unique<PhysicsEntry>();
  PhysicsEntry* e = owned.get();
  Transform* t = rb->transform();
  e->owner = rb->gameObject();
  e->rigidbody = rb;
  e->scale = t->lossyScale();
  for (Collider* c : rb->GetComponents<Collider>())
    if (c->registered_ && !c->isTrigger() && !c->isDestroying()) e->parts.push_back(c);
  if (!e->parts.empty()) e->collider = e->parts.front();
  bool plain = e->parts.size() == 1 && e->parts.front()->center() == Vector3(0.0f);
  if (plain) {
    e->shape = e->parts.front()->CreateShape(e->scale);
  } else if (e->parts.empty()) {
    e->shape = new btEmptyShape();
  } else {
    auto* compound = new btCompoundShape();
    for (Collider* c : e->parts) {
      btCollisionShape* child = c->CreateShape(e->scale);
      e->childShapes.push_back(child);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center() * e->scale)), child);
    }
    e->shape = compound;
  }
  PoseOf(t, Vector3(0.0f), e->position, e->rotation);
  e->version = t->version();
  // No motion state: the pose of a body is read from and written to it
  // directly. Bullet would write a motion state for every moving body after
  // every step (an integration and two rotation conversions each), and read
  // one for every kinematic body before it; the body's own pose is the same
  // value at the same points of the step.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e->shape);
  info.m_startWorldTransform = btTransform(ToBt(e->rotation), ToBt(e->position));
  auto* body = new btRigidBody(info);
  body->setUserPointer(e);
  e->object = body;
  for (Collider* c : e->parts) c->entry_ = e;
  rb->entry_ = e;
  entries_.push_back(std::move(owned));
  ApplyBodySettings(e);
  rigid().world.addRigidBody(body, e->group, PhysicsGroup::MaskFor(e->group));
  if (!rb->isKinematic()) {
    rb->ApplyVelocityToBody(rb->velocity_);
    body->setAngularVelocity(ToBt(rb->angularVelocity_));
  }
  return e;
}

void PhysicsWorld::ApplyBodySettings(PhysicsEntry* e) {
  Rigidbody* rb = e->rigidbody.get();
  auto* body = btRigidBody::upcast(e->object);
  if (!rb || !body) return;
  watchStale_ = true;  // it may go dynamic or kinematic
  int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (rb->isKinematic()) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setGravity(btVector3(0, 0, 0));
    e->group = PhysicsGroup::Kinematic;
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    float mass = std::max(rb->mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (e->parts.empty())
      inertia = btVector3(1, 1, 1) * (0.004f * mass);
    else
      e->shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    body->setGravity(rb->useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
    body->setSleepingThresholds(0.05f, 0.1f);
    // Continuous collision keeps a fast ball out of thin rims and boards.
    float extent = 0.5f;
    for (Collider* c : e->parts) extent = std::min(extent, c->MinExtent(e->scale));
    body->setCcdMotionThreshold(extent * 0.2f);
    body->setCcdSweptSphereRadius(extent * 0.95f);
    e->group = PhysicsGroup::Dynamic;
  }
  if (e->collider) {
    body->setFriction(e->collider->material().friction);
    body->setRestitution(e->collider->material().bounciness);
  }
  UpdateDamping(e);
}

void PhysicsWorld::UpdateDamping(PhysicsEntry* e) {
  Rigidbody* rb = e->rigidbody.get();
  auto* body = btRigidBody::upcast(e->object);
  if (!rb || !body) return;
  float h = Time::fixedDeltaTime();
  // Bullet scales velocities by (1 − d)^h per step; drag k should scale them by 1 − k·h.
  auto factor = [h](float k) {
    float keep = std::max(0.0f, 1.0f - k * h);
    return Mathf::Clamp01(1.0f - std::pow(keep, 1.0f / h));
  };
  body->setDamping(factor(rb->drag()), factor(rb->angularDrag()));
}

void PhysicsWorld::ReaddToWorld(PhysicsEntry* e) {
  auto* body = btRigidBody::upcast(e->object);
  if (!body) return;
  rigid().world.removeRigidBody(body);
  rigid().world.addRigidBody(body, e->group, PhysicsGroup::MaskFor(e->group));
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  if (!rb->entry_) return;
  Vector3 v = rb->velocity();
  Vector3 w = rb->angularVelocity();
  DestroyEntry(rb->entry_);
  rb->velocity_ = v;
  rb->angularVelocity_ = w;
  CreateBodyEntry(rb);
}

void PhysicsWorld::DestroyEntry(PhysicsEntry* e) {
  if (!e) return;
  ++staticsVersion_;
  watchStale_ = true;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == e || it->second.b == e) {
      // A body that rested on what goes away must notice.
      PhysicsEntry* other = it->second.a == e ? it->second.b : it->second.a;
      if (other->rigidbody) other->object->activate(true);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  if (auto* body = btRigidBody::upcast(e->object))
    rigid().world.removeRigidBody(body);
  else if (e->object)
    rigid().world.removeCollisionObject(e->object);
  if (Collider* c = e->collider.get())
    if (c->entry_ == e) c->entry_ = nullptr;
  for (Collider* c : e->parts)
    if (c->entry_ == e) c->entry_ = nullptr;
  if (Rigidbody* rb = e->rigidbody.get())
    if (rb->entry_ == e) rb->entry_ = nullptr;
  delete e->object;
  delete e->shape;
  for (auto* s : e->childShapes) delete s;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& p) { return p.get() == e; });
  if (it != entries_.end()) {
    std::swap(*it, entries_.back());
    entries_.pop_back();
  }
  if (entries_.empty()) rigid_.reset();
}

// ---- stepping ---------------------------------------------------------------

void PhysicsWorld::Step(float step) {
  if (step <= 0.0f) return;
  if (step != lastStep_) {
    lastStep_ = step;
    for (auto& e : entries_) UpdateDamping(e.get());
  }
  if (gravityDirty_) {
    gravityDirty_ = false;
    for (auto& e : entries_) {
      auto* body = btRigidBody::upcast(e->object);
      Rigidbody* rb = e->rigidbody.get();
      if (body && rb && !rb->isKinematic()) body->setGravity(rb->useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
  }
  SyncFromTransforms();
  if (!entries_.empty()) rigid().world.stepSimulation(step, 0, step);
  WriteBackTransforms();
  ++stepId_;
  if (!cloths_.empty()) {
    // A net's pre-step may add or remove nets: walk a copy, kept between steps.
    clothsInStep_.assign(cloths_.begin(), cloths_.end());
    for (Cloth* c : clothsInStep_) c->PreStep(step);
    if (cloth_ && cloth_->world.getSoftBodyArray().size() > 0) {
      // Settled nets with nothing near them are not solved.
      if (Cloth::AnyNeedsStep(cloths_)) {
        cloth_->world.stepSimulation(step, 0, step);
        for (Cloth* c : cloths_) c->PostStep(step);
        if ((stepId_ & 255) == 0) cloth_->info().m_sparsesdf.GarbageCollect();
      } else {
        for (Cloth* c : cloths_) c->SkipStep(step);
      }
    }
  }
  CollectContacts();
  DispatchContacts();
}

void PhysicsWorld::SyncFromTransforms() {
  // Objects and components are marked for destruction only along with a
  // change of some scene's structure: with none since the last walk, no
  // entry can have become due to leave, and the kept list of entries still
  // holds (it is rebuilt after every change of the entries themselves).
  const std::uint64_t structure = Scene::LatestStructureVersion();
  const bool checkGone = structure != goneCheckedAt_;
  goneCheckedAt_ = structure;
  if (!checkGone && !watchStale_ && SyncWatched()) {
    ClampSpins();
    return;
  }
  for (std::size_t i = 0; i < entries_.size();) {
    PhysicsEntry* e = entries_[i].get();
    GameObject* go = e->owner.get();
    bool gone = !go || (checkGone && (go->isDestroying() || (e->collider && e->collider->isDestroying()) ||
                                      (e->rigidbody && e->rigidbody->isDestroying())));
    if (gone) {
      // Destruction was requested: the body leaves now, not at the end of the frame.
      if (Rigidbody* rb = e->rigidbody.get()) rb->registered_ = false;
      for (Collider* c : e->parts) c->registered_ = false;
      if (Collider* c = e->collider.get()) c->registered_ = false;
      DestroyEntry(e);
      continue;
    }
    ++i;
    Transform* t = go->transform();
    Rigidbody* rb = e->rigidbody.get();
    auto* body = btRigidBody::upcast(e->object);
    if (rb && body && !rb->isKinematic()) e->preStepVelocity = ToVec(body->getLinearVelocity());
    if (t->version() == e->version) continue;
    if (SyncEntry(e, t)) i = 0;  // the entry list changed order
  }
  watch_.clear();
  dynamics_.clear();
  for (auto& up : entries_) {
    PhysicsEntry* e = up.get();
    Rigidbody* rb = e->rigidbody.get();
    auto* body = btRigidBody::upcast(e->object);
    watch_.push_back({e, e->owner->transform(), rb && body && !rb->isKinematic() ? body : nullptr});
    if (watch_.back().dynamic) dynamics_.push_back(watch_.back());
  }
  watchStale_ = false;
  ClampSpins();
}

bool PhysicsWorld::SyncWatched() {
  // No entry's sync changes a velocity: they are all read first.
  for (const Watched& w : dynamics_) w.entry->preStepVelocity = ToVec(w.dynamic->getLinearVelocity());
  for (const Watched& w : watch_) {
    if (w.transform->version() == w.entry->version) continue;
    // A rebuilt entry changes the list: the full walk takes over from the
    // start, as it would have, and finds the entries before this one in step.
    if (SyncEntry(w.entry, w.transform)) return false;
  }
  return true;
}

bool PhysicsWorld::SyncEntry(PhysicsEntry* e, const Transform* t) {
  Rigidbody* rb = e->rigidbody.get();
  auto* body = btRigidBody::upcast(e->object);
  e->version = t->version();
  Vector3 scale = t->lossyScale();
  if (Vec3::Distance(scale, e->scale) > 1e-5f) {
    // A new size needs a new shape; rebuilding also picks up the new pose.
    if (rb) {
      RebuildBody(rb);
    } else if (Collider* c = e->collider.get()) {
      DestroyEntry(e);
      CreateStaticEntry(c);
    }
    return true;
  }
  Vector3 p;
  Quaternion q;
  PoseOf(t, rb ? Vector3(0.0f) : e->collider->center() * e->scale, p, q);
  if (rb && body && !rb->isKinematic()) {
    // A dynamic body follows its transform only when code really moved it.
    if (Vec3::Distance(p, e->position) < 1e-5f && Quat::Angle(q, e->rotation) < 1e-3f) return false;
    btTransform tr(ToBt(q), ToBt(p));
    body->setWorldTransform(tr);
    body->setInterpolationWorldTransform(tr);
    body->activate(true);
  } else if (body) {
    // A kinematic body: the step takes its velocity from the move.
    body->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
  } else {
    e->object->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
    rigid().world.updateSingleAabb(e->object);
    if (e->group == PhysicsGroup::Static && (p != e->position || q != e->rotation)) ++staticsVersion_;
  }
  e->position = p;
  e->rotation = q;
  return false;
}

void PhysicsWorld::ClampSpins() {
  auto clamp = [](Rigidbody* rb, btRigidBody* body) {
    btVector3 w = body->getAngularVelocity();
    float m = w.length();
    if (m > rb->maxAngularVelocity() && m > 0) body->setAngularVelocity(w * (rb->maxAngularVelocity() / m));
  };
  if (!watchStale_) {
    for (const Watched& w : dynamics_) clamp(w.entry->rigidbody.get(), w.dynamic);
    return;
  }
  for (auto& e : entries_) {
    Rigidbody* rb = e->rigidbody.get();
    auto* body = btRigidBody::upcast(e->object);
    if (!rb || !body || rb->isKinematic()) continue;
    clamp(rb, body);
  }
}

void PhysicsWorld::WriteBackTransforms() {
  auto writeBack = [](PhysicsEntry* e, Rigidbody* rb, btRigidBody* body, Transform* t) {
    btVector3 w = body->getAngularVelocity();
    float m = w.length();
    if (m > rb->maxAngularVelocity() && m > 0) body->setAngularVelocity(w * (rb->maxAngularVelocity() / m));
    const btTransform& tr = body->getWorldTransform();
    e->position = ToVec(tr.getOrigin());
    e->rotation = ToQuat(tr.getRotation());
    t->SetPositionAndRotation(e->position, e->rotation);
    e->version = t->version();
  };
  // The step changes no entry, so the dynamic bodies the walk before it kept
  // are still all there are, in the entries' order.
  if (!watchStale_) {
    for (const Watched& w : dynamics_)
      if (w.dynamic->isActive()) writeBack(w.entry, w.entry->rigidbody.get(), w.dynamic, w.entry->owner->transform());
    return;
  }
  for (auto& up : entries_) {
    PhysicsEntry* e = up.get();
    Rigidbody* rb = e->rigidbody.get();
    auto* body = btRigidBody::upcast(e->object);
    if (!rb || !body || rb->isKinematic() || !body->isActive()) continue;
    writeBack(e, rb, body, e->owner->transform());
  }
}

btCollisionDispatcher* PhysicsWorld::dispatcher() { return rigid_ ? &rigid_->dispatcher : nullptr; }
