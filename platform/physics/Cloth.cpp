#include "platform/physics/Cloth.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {
bool gClothSimulation = true;
bool gRestingSkipped = true;
std::uint64_t gNodesStamp = 0;  // source of nodesVersion(): never repeats

// A step that moves no node further than this, with no contact, after as many
// such steps in a row, is taken back: the net keeps its nodes and stops. A
// hanging net otherwise never stops: its nodes tremble by a float's last bits
// (well under a micrometre) for ever, and no step would ever leave it as it
// was. Held still it is a fixed point of the step, and steps that change
// nothing need not be solved.
constexpr float kQuietMove = 2e-5f;  // metres in a step
constexpr int kQuietSteps = 30;
// A stand-in whose bounds come this near the net's (its own bounds hold the
// nodes and their margin) wakes it; a contact needs them to touch.
constexpr float kWakeMargin = 0.1f;
}  // namespace

// A kinematic stand-in for one sphere pair. It lives in its own collision group
// that only the cloth sees, so the net is pushed by it and the ball never feels
// the net.
struct ClothProxy {
  btRigidBody* body = nullptr;
  btDefaultMotionState* motion = nullptr;
  btCollisionShape* shape = nullptr;
  float radius = 0.0f;
  float halfLength = -1.0f;
  bool inWorld = false;
};

struct ClothSim {
  btSoftBody* body = nullptr;
  std::vector<ClothProxy> proxies;
  unsigned long version = ~0ul;
  Vector3 origin{0, 0, 0};
  std::uint64_t stamp = 0;       // nodesVersion()
  std::vector<btVector3> start;  // the nodes before the step being taken
  int quiet = 0;                 // quiet steps in a row
  // The nodes are `start` and stand still (the last step was taken back).
  bool still = false;
  // A step from the still state gave it back, under `restStep` and
  // `restGravity` with no contact: the same step will again.
  bool resting = false;
  bool needsStep = true;  // this step, decided by PreStep
  float restStep = 0.0f;
  btVector3 restGravity{0, 0, 0};
};

Cloth::Cloth(const Cloth& other)
    : ComponentT<Cloth>(other),
      topRadius(other.topRadius),
      bottomRadius(other.bottomRadius),
      length(other.length),
      columns(other.columns),
      rows(other.rows),
      mass(other.mass),
      stiffness(other.stiffness),
      damping(other.damping),
      pairs_(other.pairs_) {}

Cloth::~Cloth() {
  Teardown();
  if (registered_) PhysicsWorld::Get().RemoveCloth(this);
}

bool Cloth::simulationEnabled() { return gClothSimulation; }
void Cloth::set_simulationEnabled(bool on) { gClothSimulation = on; }
bool Cloth::restingSkipped() { return gRestingSkipped; }
void Cloth::set_restingSkipped(bool on) { gRestingSkipped = on; }

std::uint64_t Cloth::nodesVersion() const {
  if (sim_) return sim_->stamp;
  // The rest shape follows the object.
  Transform* t = transform();
  unsigned long v = t ? t->version() : 0;
  if (v != restShapeVersion_ || restShapeStamp_ == 0) {
    restShapeVersion_ = v;
    restShapeStamp_ = ++gNodesStamp;
  }
  return restShapeStamp_;
}

bool Cloth::resting() const { return sim_ && sim_->resting; }

void Cloth::set_sphereColliders(std::vector<ClothSphereColliderPair> pairs) { pairs_ = std::move(pairs); }

void Cloth::SetClothColliders(SphereCollider* sphere) {
  pairs_.clear();
  if (!sphere) {
    Log::Warning("Cloth: SetClothColliders got no collider; the net now reacts to nothing");
    return;
  }
  pairs_.push_back({sphere, sphere});
}

Vector3 Cloth::RestLocal(int ring, int column) const {
  float t = rows > 1 ? static_cast<float>(ring) / (rows - 1) : 0.0f;
  float r = Mathf::LerpUnclamped(topRadius, bottomRadius, t);
  float a = 2.0f * Mathf::PI * column / columns;
  return Vector3(r * std::cos(a), -length * t, r * std::sin(a));
}

std::vector<Vector3> Cloth::nodePositions() const {
  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(nodeCount()));
  if (sim_ && sim_->body) {
    for (int i = 0; i < sim_->body->m_nodes.size(); ++i) out.push_back(ToVec(sim_->body->m_nodes[i].m_x));
    return out;
  }
  Transform* t = transform();
  for (int ring = 0; ring < rows; ++ring)
    for (int c = 0; c < columns; ++c) out.push_back(t ? t->TransformPoint(RestLocal(ring, c)) : RestLocal(ring, c));
  return out;
}

void Cloth::OnEnable() {
  if (columns < 3 || rows < 2) {
    Log::Warning("Cloth: a net needs at least 3 columns and 2 rows; using 8 × 6");
    columns = 8;
    rows = 6;
  }
  triangles_.clear();
  for (int ring = 0; ring + 1 < rows; ++ring)
    for (int c = 0; c < columns; ++c) {
      int a = ring * columns + c, b = ring * columns + (c + 1) % columns;
      int d = a + columns, e = b + columns;
      triangles_.insert(triangles_.end(), {a, d, e, a, e, b});
    }
  registered_ = true;
  PhysicsWorld::Get().AddCloth(this);
}

void Cloth::OnDisable() {
  Teardown();
  registered_ = false;
  PhysicsWorld::Get().RemoveCloth(this);
}

void Cloth::OnDestroy() { OnDisable(); }

void Cloth::Rebuild() {
  Teardown();
  restShapeStamp_ = 0;
  if (registered_) OnEnable();
}

void Cloth::Build() {
  PhysicsWorld& pw = PhysicsWorld::Get();
  Transform* t = transform();
  int n = nodeCount();
  std::vector<btVector3> x;
  std::vector<btScalar> m;
  float nodeMass = mass / std::max(1, n - columns);
  for (int ring = 0; ring < rows; ++ring)
    for (int c = 0; c < columns; ++c) {
      x.push_back(ToBt(t->TransformPoint(RestLocal(ring, c))));
      m.push_back(ring == 0 ? 0.0f : nodeMass);  // the top ring is pinned
    }
  sim_ = new ClothSim();
  auto* sb = new btSoftBody(&pw.softBodyWorldInfo(), n, x.data(), m.data());
  for (int ring = 0; ring < rows; ++ring)
    for (int c = 0; c < columns; ++c) {
      int a = ring * columns + c, b = ring * columns + (c + 1) % columns;
      sb->appendLink(a, b);
      if (ring + 1 < rows) {
        sb->appendLink(a, a + columns);
        sb->appendLink(a, b + columns);
        sb->appendLink(b, a + columns);
      }
    }
  sb->m_materials[0]->m_kLST = Mathf::Clamp(stiffness, 0.01f, 1.0f);
  sb->m_cfg.kDP = Mathf::Clamp01(damping);
  sb->m_cfg.kDF = 0.2f;
  sb->m_cfg.kCHR = 1.0f;
  sb->m_cfg.piterations = 2;
  sb->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
  // The default 0.25 m margin would keep a ball a hand's width off the net.
  sb->getCollisionShape()->setMargin(0.01f);
  pw.clothWorld()->addSoftBody(sb, PhysicsGroup::Cloth, PhysicsGroup::MaskFor(PhysicsGroup::Cloth));
  sim_->body = sb;
  sim_->version = t->version();
  sim_->origin = t->position();
  sim_->stamp = ++gNodesStamp;
}

void Cloth::Teardown() {
  if (!sim_) return;
  PhysicsWorld& pw = PhysicsWorld::Get();
  for (auto& p : sim_->proxies) {
    if (p.inWorld) pw.clothWorld()->removeRigidBody(p.body);
    pw.softBodyWorldInfo().m_sparsesdf.RemoveReferences(p.shape);
    delete p.body;
    delete p.motion;
    delete p.shape;
  }
  if (sim_->body) {
    pw.clothWorld()->removeSoftBody(sim_->body);
    delete sim_->body;
  }
  delete sim_;
  sim_ = nullptr;
  restShapeStamp_ = 0;
}

void Cloth::PreStep(float step) {
  if (!gClothSimulation) {
    Teardown();
    return;
  }
  if (!sim_) Build();
  Transform* t = transform();
  btSoftBody* sb = sim_->body;
  bool changed = false;
  if (t->version() != sim_->version) {
    changed = true;
    sim_->version = t->version();
    Vector3 origin = t->position();
    // A big jump (the hoop moved to another court) carries the whole net along.
    if (Vec3::Distance(origin, sim_->origin) > 0.5f) {
      btVector3 delta = ToBt(origin - sim_->origin);
      for (int i = 0; i < sb->m_nodes.size(); ++i) {
        sb->m_nodes[i].m_x += delta;
        sb->m_nodes[i].m_q += delta;
      }
    }
    sim_->origin = origin;
    for (int c = 0; c < columns; ++c) {
      btSoftBody::Node& node = sb->m_nodes[c];
      node.m_x = node.m_q = ToBt(t->TransformPoint(RestLocal(0, c)));
      node.m_v.setZero();
    }
    sim_->stamp = ++gNodesStamp;
  }
  if (SyncProxies()) changed = true;
  if (changed || step != sim_->restStep || !(PhysicsWorld::Get().softBodyWorldInfo().m_gravity == sim_->restGravity) ||
      StandInNear()) {
    // Whatever it reads changed: solved again, and held still again only once
    // a step from the still state gives that state back.
    sim_->resting = false;
    if (changed) sim_->still = false;
  }
  sim_->needsStep = !sim_->resting || !gRestingSkipped;
  if (sim_->still) return;  // `start` holds the nodes already
  sim_->start.resize(static_cast<std::size_t>(sb->m_nodes.size()));
  for (int i = 0; i < sb->m_nodes.size(); ++i) sim_->start[static_cast<std::size_t>(i)] = sb->m_nodes[i].m_x;
}

bool Cloth::AnyNeedsStep(const std::vector<Cloth*>& cloths) {
  for (const Cloth* c : cloths)
    if (c->sim_ && c->sim_->needsStep) return true;
  return false;
}

void Cloth::PostStep(float step) {
  if (!sim_) return;
  btSoftBody* sb = sim_->body;
  const btSoftBodyWorldInfo& info = PhysicsWorld::Get().softBodyWorldInfo();
  float moved = 0.0f;
  const int n = sb->m_nodes.size();
  if (static_cast<int>(sim_->start.size()) != n) {
    sim_->start.assign(static_cast<std::size_t>(n), btVector3(0, 0, 0));
    moved = kQuietMove;
  }
  for (int i = 0; i < n && moved < kQuietMove; ++i) {
    btVector3 d = sb->m_nodes[i].m_x - sim_->start[static_cast<std::size_t>(i)];
    moved = std::max({moved, std::fabs(d.x()), std::fabs(d.y()), std::fabs(d.z())});
  }
  const bool quiet = sb->m_rcontacts.size() == 0 && moved < kQuietMove;
  sim_->quiet = quiet ? std::min(sim_->quiet + 1, kQuietSteps) : 0;
  if (quiet && sim_->quiet >= kQuietSteps) {
    // Settled: the step is taken back and the net holds still.
    for (int i = 0; i < n; ++i) {
      btSoftBody::Node& node = sb->m_nodes[i];
      node.m_x = node.m_q = sim_->start[static_cast<std::size_t>(i)];
      node.m_v.setZero();
    }
    if (sim_->still) {
      // The step from the still state gave it back.
      sim_->resting = true;
      sim_->restStep = step;
      sim_->restGravity = info.m_gravity;
    } else {
      sim_->still = true;
      sim_->stamp = ++gNodesStamp;
    }
    return;
  }
  sim_->still = false;
  sim_->resting = false;
  sim_->stamp = ++gNodesStamp;
}

void Cloth::SkipStep(float step) {
  if (!sim_) return;
  // The stand-ins' motion is still taken in, as a step would: the velocity a
  // stand-in has when it reaches the net comes from its last two places.
  for (ClothProxy& p : sim_->proxies)
    if (p.inWorld) p.body->saveKinematicState(step);
}

bool Cloth::StandInNear() const {
  const btSoftBody* sb = sim_->body;
  const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  const btVector3 lo = sb->m_bounds[0] - margin, hi = sb->m_bounds[1] + margin;
  for (const ClothProxy& p : sim_->proxies) {
    if (!p.inWorld) continue;
    btVector3 mn, mx;
    btTransform tr;
    p.motion->getWorldTransform(tr);
    p.shape->getAabb(tr, mn, mx);
    if (mn.x() <= hi.x() && mx.x() >= lo.x() && mn.y() <= hi.y() && mx.y() >= lo.y() && mn.z() <= hi.z() &&
        mx.z() >= lo.z())
      return true;
  }
  return false;
}

bool Cloth::SyncProxies() {
  PhysicsWorld& pw = PhysicsWorld::Get();
  auto& proxies = sim_->proxies;
  bool changed = false;
  while (proxies.size() > pairs_.size()) {
    ClothProxy& p = proxies.back();
    if (p.inWorld) pw.clothWorld()->removeRigidBody(p.body);
    pw.softBodyWorldInfo().m_sparsesdf.RemoveReferences(p.shape);
    delete p.body;
    delete p.motion;
    delete p.shape;
    proxies.pop_back();
    changed = true;
  }
  proxies.resize(pairs_.size());
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    ClothProxy& p = proxies[i];
    SphereCollider* a = pairs_[i].first.get();
    SphereCollider* b = pairs_[i].second.get();
    if (!a) a = b;
    if (!b) b = a;
    bool live = a && a->isActiveAndEnabled() && b->isActiveAndEnabled();
    if (!live) {
      if (p.inWorld) {
        pw.clothWorld()->removeRigidBody(p.body);
        p.inWorld = false;
        changed = true;
      }
      continue;
    }
    Vector3 ca = a->worldCenter(), cb = b->worldCenter();
    float radius = std::max(a->worldRadius(), b->worldRadius());
    float half = 0.5f * Vec3::Distance(ca, cb);
    if (!p.body || std::fabs(radius - p.radius) > 1e-4f || std::fabs(half - p.halfLength) > 1e-3f) {
      if (p.body) {
        if (p.inWorld) pw.clothWorld()->removeRigidBody(p.body);
        pw.softBodyWorldInfo().m_sparsesdf.RemoveReferences(p.shape);
        delete p.body;
        delete p.motion;
        delete p.shape;
      }
      p.radius = radius;
      p.halfLength = half;
      p.shape = half < 1e-3f ? static_cast<btCollisionShape*>(new btSphereShape(radius))
                             : new btCapsuleShape(radius, 2.0f * half);
      p.motion = new btDefaultMotionState();
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, p.motion, p.shape);
      p.body = new btRigidBody(info);
      p.body->setCollisionFlags(p.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      p.body->setActivationState(DISABLE_DEACTIVATION);
      p.inWorld = false;
      changed = true;
    }
    Quaternion q = half < 1e-3f ? Quat::identity : Quat::FromToRotation(Vec3::up, cb - ca);
    btTransform tr(ToBt(q), ToBt((ca + cb) * 0.5f));
    if (!p.inWorld) {
      p.body->setWorldTransform(tr);
      p.body->setInterpolationWorldTransform(tr);
      pw.clothWorld()->addRigidBody(p.body, PhysicsGroup::ClothProxy, PhysicsGroup::MaskFor(PhysicsGroup::ClothProxy));
      p.inWorld = true;
      changed = true;
    }
    p.motion->setWorldTransform(tr);
  }
  return changed;
}
