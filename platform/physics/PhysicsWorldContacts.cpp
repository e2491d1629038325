// Contact bookkeeping of the physics world: which pairs touch, and the
// callbacks for the pairs that started or stopped touching in a step.
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Contacts of solids count from 2 mm apart (the solver leaves resting bodies
// a hair in or out of each other); triggers need a real overlap.
constexpr float kEnterDistance = 0.002f;
// The exit gap is wider than the enter gap so that a resting pair doesn't flicker. Solids that
// began touching at 1 mm still count as touching at 10 mm, and can only enter again after parting
// by more than 20 mm or losing their contact points.
constexpr float kExitDistance = 0.02f;

// The cast is unchecked, so the user pointer of an object in this world must be null or a
// PhysicsEntry.
PhysicsEntry* EntryOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

bool Alive(Collider* c) {
  if (!c || c->isDestroying() || !c->inWorld()) return false;
  GameObject* go = c->gameObject();
  return go && !go->isDestroying() && go->activeInHierarchy();
}
}  // namespace

// Works in two passes: first all manifolds are folded into one PairState per collider pair, then
// each pair is compared with its touching flag from earlier steps. Changes are only queued in
// events_; no callback runs here.
void PhysicsWorld::CollectContacts() {
  btCollisionDispatcher* dispatch = dispatcher();
  if (!dispatch) return;
  btCollisionDispatcher& d = *dispatch;
  int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    PhysicsEntry* ea = EntryOf(m->getBody0());
    PhysicsEntry* eb = EntryOf(m->getBody1());
    if (!ea || !eb || !ea->collider || !eb->collider) continue;
    std::uint64_t ia = ea->collider->GetInstanceID(), ib = eb->collider->GetInstanceID();
    // Bullet may list the two bodies in either order, so the lower instance ID goes first. IDs 9
    // and 4 give the key (4, 9) with swapped set, and a is then collider 4.
    bool swapped = ia > ib;
    auto key = swapped ? std::make_pair(ib, ia) : std::make_pair(ia, ib);
    PairState& st = pairs_[key];
    // The first manifold of a pair in this step resets its state; further manifolds of the same
    // pair only compete for the smallest distance.
    if (st.seen != stepId_) {
      st.seen = stepId_;
      st.a = swapped ? eb : ea;
      st.b = swapped ? ea : eb;
      st.minDistance = 1e9f;
    }
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // The deepest point represents the pair; distances are negative where the shapes overlap.
      if (p.getDistance() < st.minDistance) {
        st.minDistance = p.getDistance();
        st.point = ToVec(swapped ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
        // Normal on the pair's b side pointing toward a.
        st.normalOnB = swapped ? -ToVec(p.m_normalWorldOnB) : ToVec(p.m_normalWorldOnB);
      }
    }
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairState& st = it->second;
    bool trigger = st.a->trigger || st.b->trigger;
    bool present = st.seen == stepId_;
    // The present test must come first, since an absent pair still holds the distance of an
    // earlier step.
    bool touch = present && (trigger ? st.minDistance < 0.0f : st.minDistance < kEnterDistance);
    auto velocityOf = [](PhysicsEntry* e) { return e->rigidbody ? e->preStepVelocity : Vector3(0.0f); };
    if (touch && !st.touching) {
      st.touching = true;
      events_.push_back({trigger ? PendingEvent::TriggerEnter : PendingEvent::CollisionEnter, st.a->collider,
                         st.b->collider, st.point, st.normalOnB, velocityOf(st.a), velocityOf(st.b)});
    } else if (st.touching && !touch && (trigger || !present || st.minDistance > kExitDistance)) {
      st.touching = false;
      // Solids report no exit: clearing the flag just lets a later contact enter again.
      if (trigger)
        events_.push_back({PendingEvent::TriggerExit, st.a->collider, st.b->collider, st.point, st.normalOnB,
                           Vector3(0.0f), Vector3(0.0f)});
    }
    // An absent pair has had its flag cleared just above, so it is erased in this same pass.
    if (!present && !st.touching)
      it = pairs_.erase(it);
    else
      ++it;
  }
}

namespace {
void Deliver(Collider* self, Collider* other, int kind, Collision* collision) {
  GameObject* go = self->gameObject();
  // The behaviours are listed before any is called, because a callback may change the object's
  // components during the loop.
  std::vector<Ref<Behaviour>> list;
  for (auto& c : go->components())
    if (c->isBehaviour() && !c->isDestroying()) list.push_back(static_cast<Behaviour*>(c.get()));
  for (auto& r : list) {
    Behaviour* b = r.get();
    // Checked again for each behaviour, as the one called before it may have destroyed or
    // deactivated either side.
    if (!b || b->isDestroying() || !Alive(self) || !Alive(other)) continue;
    if (kind == 0) b->OnCollisionEnter(*collision);
    if (kind == 1) b->OnTriggerEnter(*other);
    if (kind == 2) b->OnTriggerExit(*other);
  }
}
}  // namespace

void PhysicsWorld::DispatchContacts() {
  if (events_.empty()) return;
  std::vector<PendingEvent> events;
  // Swapping leaves events_ empty, so an event queued by a callback waits for the next call
  // instead of growing the vector being looped over.
  events.swap(events_);
  for (auto& ev : events) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    // Events of a collider that has since gone are dropped, a TriggerExit included.
    if (!Alive(a) || !Alive(b)) continue;
    if (ev.kind == PendingEvent::CollisionEnter) {
      Collision ca;
      ca.collider = b;
      ca.rigidbody = b->attachedRigidbody();
      ca.point = ev.point;
      ca.normal = ev.normalOnB;
      // Velocity of the other side as seen from the receiver: with a moving at 3 and b still, a is
      // told -3 and b is told 3.
      ca.relativeVelocity = ev.velocityB - ev.velocityA;
      Deliver(a, b, 0, &ca);
      if (!Alive(a) || !Alive(b)) continue;
      Collision cb = ca;
      cb.collider = a;
      cb.rigidbody = a->attachedRigidbody();
      cb.normal = -ev.normalOnB;
      cb.relativeVelocity = ev.velocityA - ev.velocityB;
      Deliver(b, a, 0, &cb);
    } else {
      int kind = ev.kind == PendingEvent::TriggerEnter ? 1 : 2;
      Deliver(a, b, kind, nullptr);
      if (Alive(a) && Alive(b)) Deliver(b, a, kind, nullptr);
    }
  }
}
