#pragma once
// The Bullet world behind the physics components. Engine use only: game code
// talks to Rigidbody, the colliders, CharacterController, Cloth and Physics.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btSoftRigidDynamicsWorld;
struct btSoftBodyWorldInfo;
class Cloth;
class Collider;
class Rigidbody;
class RigidBackend;
class ClothBackend;

// Collision filter groups. Masks are symmetric: a pair is tested only when each
// side's mask holds the other's group.
namespace PhysicsGroup {
enum : int { Dynamic = 1, Kinematic = 2, Static = 4, Trigger = 8, ClothProxy = 16, Cloth = 32 };
int MaskFor(int group);
}  // namespace PhysicsGroup

// One collision object of the world: a static collider, a trigger, or a
// Rigidbody with the solid colliders of its object.
struct PhysicsEntry {
  Ref<GameObject> owner;
  Ref<Collider> collider;        // reported in contacts
  Ref<Rigidbody> rigidbody;      // null for static colliders and triggers
  std::vector<Collider*> parts;  // solid colliders that make a body's shape
  btCollisionObject* object = nullptr;
  btCollisionShape* shape = nullptr;
  std::vector<btCollisionShape*> childShapes;
  unsigned long version = ~0ul;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  Vector3 preStepVelocity{0, 0, 0};
  bool trigger = false;
  int group = PhysicsGroup::Static;
};

class PhysicsWorld {
 public:
  // The engine state's world.
  static PhysicsWorld& Get();
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  // Kinematic flag, mass or gravity flag changed.
  void RigidbodyChanged(Rigidbody* rb);
  void ApplyMaterial(Collider* c);

  void AddCloth(Cloth* cloth);
  void RemoveCloth(Cloth* cloth);

  void Step(float step);

  Vector3 gravity() const { return gravity_; }
  void set_gravity(const Vector3& g);
  int entryCount() const { return static_cast<int>(entries_.size()); }
  // Changes whenever a static collider is added, removed or moved (or any
  // entry leaves): a query that meets only statics may reuse its answer
  // while this stays the same.
  std::uint64_t staticsVersion() const { return staticsVersion_; }
  // The rigid bodies' world. Nets live in a world of their own with stand-ins
  // for the balls, so that they can never change a ball's flight. Each world
  // starts afresh once it is empty, so a new scene simulates the same way
  // whatever ran before it.
  btDiscreteDynamicsWorld* dynamicsWorld();
  btSoftRigidDynamicsWorld* clothWorld();
  btSoftBodyWorldInfo& softBodyWorldInfo();
  // Drops contact state and restores the default gravity (tests).
  void Reset();

  // Pose of a transform with an offset in its own frame, as Bullet wants it.
  static void PoseOf(const Transform* t, const Vector3& localOffset, Vector3& pos, Quaternion& rot);

 private:
  PhysicsEntry* CreateStaticEntry(Collider* c);
  PhysicsEntry* CreateBodyEntry(Rigidbody* rb);
  void DestroyEntry(PhysicsEntry* e);
  void RebuildBody(Rigidbody* rb);
  void SyncFromTransforms();
  bool SyncWatched();
  // Brings one entry to its moved transform; true if that rebuilt the entry.
  bool SyncEntry(PhysicsEntry* e, const Transform* t);
  void ClampSpins();
  void WriteBackTransforms();
  void ApplyBodySettings(PhysicsEntry* e);
  void ReaddToWorld(PhysicsEntry* e);
  void UpdateDamping(PhysicsEntry* e);
  void CollectContacts();
  void DispatchContacts();

  RigidBackend& rigid();
  btCollisionDispatcher* dispatcher();  // null while the rigid world is empty
  ClothBackend& cloth();
  std::unique_ptr<RigidBackend> rigid_;
  std::unique_ptr<ClothBackend> cloth_;
  std::vector<std::unique_ptr<PhysicsEntry>> entries_;
  std::vector<Cloth*> cloths_;
  Vector3 gravity_{0, -9.81f, 0};
  bool gravityDirty_ = true;
  float lastStep_ = 0.0f;
  std::uint64_t staticsVersion_ = 0;
  std::uint64_t goneCheckedAt_ = ~std::uint64_t{0};
  // The entries in order, as the last full walk left them, with what each
  // step reads of them; stale after any change of the entries.
  struct Watched {
    PhysicsEntry* entry;
    const Transform* transform;
    btRigidBody* dynamic;  // null unless a dynamic body
  };
  std::vector<Watched> watch_;
  // The dynamic bodies among them, in the same order: the only ones a step
  // moves or spins.
  std::vector<Watched> dynamics_;
  bool watchStale_ = true;
  std::vector<Cloth*> clothsInStep_;  // room kept for the nets' pre-step walk

  // Contact bookkeeping: pairs keyed by the colliders' instance ids so that
  // callbacks come in the same order on every run.
  struct PairState {
    PhysicsEntry* a = nullptr;
    PhysicsEntry* b = nullptr;
    bool touching = false;
    std::uint64_t seen = 0;
    float minDistance = 0.0f;
    Vector3 point{0, 0, 0};
    Vector3 normalOnB{0, 1, 0};
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, PairState> pairs_;
  std::uint64_t stepId_ = 0;
  struct PendingEvent {
    enum Kind { CollisionEnter, TriggerEnter, TriggerExit } kind;
    Ref<Collider> a, b;
    Vector3 point, normalOnB, velocityA, velocityB;
  };
  std::vector<PendingEvent> events_;
};
