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
}

void Cloth::PreStep(float) {
  if (!gClothSimulation) {
    Teardown();
    return;
  }
  if (!sim_) Build();
  Transform* t = transform();
  btSoftBody* sb = sim_->body;
  if (t->version() != sim_->version) {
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
  }
  SyncProxies();
}

void Cloth::SyncProxies() {
  PhysicsWorld& pw = PhysicsWorld::Get();
  auto& proxies = sim_->proxies;
  while (proxies.size() > pairs_.size()) {
    ClothProxy& p = proxies.back();
    if (p.inWorld) pw.clothWorld()->removeRigidBody(p.body);
    pw.softBodyWorldInfo().m_sparsesdf.RemoveReferences(p.shape);
    delete p.body;
    delete p.motion;
    delete p.shape;
    proxies.pop_back();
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
    }
    Quaternion q = half < 1e-3f ? Quat::identity : Quat::FromToRotation(Vec3::up, cb - ca);
    btTransform tr(ToBt(q), ToBt((ca + cb) * 0.5f));
    if (!p.inWorld) {
      p.body->setWorldTransform(tr);
      p.body->setInterpolationWorldTransform(tr);
      pw.clothWorld()->addRigidBody(p.body, PhysicsGroup::ClothProxy, PhysicsGroup::MaskFor(PhysicsGroup::ClothProxy));
      p.inWorld = true;
    }
    p.motion->setWorldTransform(tr);
  }
}
