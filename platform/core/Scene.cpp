/*
 * Owns a scene's game objects, runs the callbacks of their behaviours and carries out destruction.
 * A new behaviour waits in unstarted_ until RunStarts has started it and merged it into the three
 * phase lists that the fixed, normal and late updates walk. Removing a behaviour sets its list
 * entries to null instead of erasing them, so a loop in the middle of a callback keeps its place,
 * and CompactBehaviours closes the gaps later. Destroy requests wait in pending_ until
 * ProcessDestroys handles the ones that are due.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

std::size_t Scene::NextTypeSlot() {
  static std::size_t next = 0;
  return next++;
}

namespace {
// One counter serves all scenes, so NextStructureVersion never gives two scenes the same number.
std::uint64_t gStructureVersion = 0;
}  // namespace

std::uint64_t Scene::NextStructureVersion() { return ++gStructureVersion; }

std::uint64_t Scene::LatestStructureVersion() { return gStructureVersion; }

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateGameObject(const std::string& name) {
  StructureChanged();
  ++objectsVersion_;
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name, this)));
  return objects_.back().get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform()->parent() && !go->isDestroying()) out.push_back(go.get());
  return out;
}

// Returns the first match in list order, so among active objects with the same name the one
// created earliest wins.
GameObject* Scene::Find(const std::string& name) const {
  for (auto& go : objects_)
    if (!go->isDestroying() && go->activeInHierarchy() && go->name() == name) return go.get();
  return nullptr;
}

void Scene::EndBuild() {
  // Builds can nest, and only the call that brings the count to zero wakes anything. The test
  // keeps an extra call from taking the count below zero.
  if (suppress_ > 0) --suppress_;
  if (suppress_ == 0) SyncLifecycle();
}

// Wakes only the tree under root, where EndBuild goes over the whole scene. Inside an outer build
// it just lowers the count and wakes nothing.
void Scene::EndBuildFor(GameObject* root) {
  if (suppress_ > 0) --suppress_;
  if (suppress_ > 0 || !root) return;
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  Ref<GameObject> keep(root);
  for (GameObject* go : tree) {
    if (!keep) return;
    if (!go->isDestroying() && go->activeInHierarchy()) {
      // The behaviours are copied to a separate list because a callback may add components and so
      // change the container being walked.
      std::vector<Behaviour*> list;
      for (auto& c : go->components())
        if (c->isBehaviour()) list.push_back(static_cast<Behaviour*>(c.get()));
      for (Behaviour* b : list) {
        if (!b->awoken_ && go->activeInHierarchy()) {
          b->awoken_ = true;
          b->Awake();
        }
        if (b->enabled_ && !b->onEnableCalled_ && b->awoken_ && go->activeInHierarchy()) {
          b->onEnableCalled_ = true;
          b->OnEnable();
        }
      }
    }
  }
}

void Scene::SyncLifecycle() {
  // The size is read again on each pass, so objects created by a callback are visited in the same
  // sweep.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i].get();
    if (go->isDestroying() || !go->activeInHierarchy()) continue;
    std::vector<Behaviour*> list;
    for (auto& c : go->components())
      if (c->isBehaviour() && !c->isDestroying()) list.push_back(static_cast<Behaviour*>(c.get()));
    // A callback may destroy the object, and this weak reference shows it before go is used again.
    Ref<GameObject> keep(go);
    for (Behaviour* b : list) {
      if (!keep || !go->activeInHierarchy()) break;
      if (!b->awoken_) {
        // Set before the call, so that a nested sweep started from Awake does not call Awake a
        // second time.
        b->awoken_ = true;
        b->Awake();
      }
      if (keep && b->enabled_ && !b->onEnableCalled_ && go->activeInHierarchy()) {
        b->onEnableCalled_ = true;
        b->OnEnable();
      }
    }
  }
}

void Scene::OnComponentAdded(Component* c) {
  StructureChanged();
  if (!c->isBehaviour()) return;
  auto* b = static_cast<Behaviour*>(c);
  // Serials only grow, so the lists are in serial order when behaviours are appended. AddStarted
  // depends on that.
  b->serial_ = ++nextSerial_;
  behaviours_.push_back(b);
  unstarted_.push_back(b);
  GameObject* go = c->gameObject();
  // During a build, or under an inactive object, Awake is left to a later lifecycle sweep.
  if (building() || !go->activeInHierarchy()) return;
  b->awoken_ = true;
  b->Awake();
  if (b->enabled_ && !b->onEnableCalled_ && go->activeInHierarchy() && !b->isDestroying()) {
    b->onEnableCalled_ = true;
    b->OnEnable();
  }
}

void Scene::OnComponentRemoved(Component* c) {
  StructureChanged();
  if (!c->isBehaviour()) return;
  // A scene being cleared drops its lists whole at the end.
  if (clearing_) return;
  for (auto* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    for (auto& b : *list)
      if (b == c) b = nullptr;
  listGaps_ = true;
}

void Scene::RunStarts() {
  // No structure change and no enable has happened since the last pass, so nothing new can be
  // ready to start.
  if (startsVersion_ == structureVersion_ && startsEnables_ == enables_) return;
  // Read before any Start runs. If a Start moves the version from 7 to 8, 7 is what gets stored,
  // and the next call does not return early.
  const std::uint64_t version = structureVersion_, enables = enables_;
  // The fixed bound leaves behaviours added by a Start for the next call, and the second test in
  // the loop covers a list that has become shorter.
  std::size_t n = unstarted_.size();
  bool any = false;
  for (std::size_t i = 0; i < n && i < unstarted_.size(); ++i) {
    Behaviour* b = unstarted_[i];
    if (b && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      any = true;
      b->Start();
    }
  }
  // Anything that changed during the pass is looked at next time.
  startsVersion_ = version;
  startsEnables_ = enables;
  if (!any) return;
  justStarted_.clear();
  // Keeps the order of unstarted_, which is the serial order that the merge needs.
  for (Behaviour* b : unstarted_)
    if (b && b->started_) justStarted_.push_back(b);
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Behaviour* b) { return b && b->started_; }),
                   unstarted_.end());
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) AddStarted(*list);
}

// Merges the behaviours started in this pass into a phase list, by creation order.
void Scene::AddStarted(std::vector<Behaviour*>& list) {
  // The comparison below reads serial_, so null gaps have to go first.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  merged_.clear();
  merged_.reserve(list.size() + justStarted_.size());
  // Both inputs are sorted by serial: 1, 4 merged with 2, 5 gives 1, 2, 4, 5. A behaviour that
  // starts late therefore still runs at its place in creation order.
  std::merge(list.begin(), list.end(), justStarted_.begin(), justStarted_.end(), std::back_inserter(merged_),
             [](const Behaviour* a, const Behaviour* b) { return a->serial_ < b->serial_; });
  list.swap(merged_);
}

void Scene::RunPhase(std::vector<Behaviour*>& list, unsigned char phase, void (Behaviour::*call)()) {
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b) continue;
    // A behaviour with this phase's bit set leaves this list only. It keeps its entries in the
    // others, so its remaining callbacks still run.
    if (b->unusedPhases_ & phase) {
      list[i] = nullptr;  // compacted with the others at the end of the frame
      listGaps_ = true;
      continue;
    }
    // isActiveAndEnabled, read here inline.
    if (!b->started_ || !b->enabled_ || b->isDestroying()) continue;
    const GameObject* go = b->gameObject();
    if (go && go->activeInHierarchy()) (b->*call)();
  }
}

void Scene::RunFixedUpdate() { RunPhase(fixedUpdaters_, Behaviour::kFixedUpdatePhase, &Behaviour::FixedUpdate); }

void Scene::RunUpdate() { RunPhase(updaters_, Behaviour::kUpdatePhase, &Behaviour::Update); }

void Scene::RunLateUpdate() { RunPhase(lateUpdaters_, Behaviour::kLateUpdatePhase, &Behaviour::LateUpdate); }

// Walks behaviours_ rather than a phase list and does not test started_, so a behaviour still
// waiting for Start is told as well.
void Scene::BroadcastFocus(bool hasFocus) {
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled()) b->OnApplicationFocus(hasFocus);
  }
}

void Scene::BroadcastQuit() {
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled()) b->OnApplicationQuit();
  }
}

void Scene::CompactBehaviours() {
  if (!listGaps_) return;
  listGaps_ = false;
  for (auto* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
}

void Scene::ScheduleDestroy(Object* object, float when) {
  if (!object) return;
  StructureChanged();
  // A request that is already due marks the object at once, and for a game object its whole
  // subtree with all components, so phases and lookups skip them. The deletion itself waits for
  // ProcessDestroys. A delayed request marks nothing until its time comes.
  bool now = when <= Time::time();
  if (now) {
    object->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
      std::vector<GameObject*> tree;
      CollectSubtree(go, tree);
      for (GameObject* g : tree) {
        g->destroying_ = true;
        for (auto& c : g->components()) c->destroying_ = true;
      }
    }
  }
  pending_.push_back({Ref<Object>(object), when});
}

bool Scene::ProcessDestroys(float now) {
  bool any = false;
  // Most frames only wait for later destroys: then the list stays as it is.
  const bool anyDue =
      std::any_of(pending_.begin(), pending_.end(), [now](const Pending& p) { return !p.object || p.when <= now; });
  // Callbacks may ask for further destroys, so the list is gone through again until nothing is
  // due. After 16 rounds the rest stays in pending_ for the next call, which stops callbacks that
  // keep scheduling from looping forever.
  for (int round = 0; anyDue && round < 16 && !pending_.empty(); ++round) {
    std::vector<Ref<Object>> due;
    std::vector<Pending> later;
    for (auto& p : pending_) {
      if (!p.object) continue;
      if (p.when <= now)
        due.push_back(p.object);
      else
        later.push_back(p);
    }
    // Replaced before any callback runs, so that requests made by OnDisable or OnDestroy are added
    // to the new list and not overwritten.
    pending_ = std::move(later);
    if (due.empty()) break;
    // Destroying one entry can take another with it, as when a parent and its child are both due.
    // The child's reference then reads null and is skipped.
    for (auto& r : due)
      if (Object* o = r.get()) {
        DestroyNow(o);
        any = true;
      }
  }
  CompactBehaviours();
  return any;
}

void Scene::DestroyNow(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObject(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(c);
  }
}

// Adds each parent before its children, depth first. The destroy callbacks follow this order.
void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void Scene::DestroyGameObject(GameObject* root) {
  StructureChanged();
  Ref<GameObject> keep(root);
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  // A callback may delete members of the tree, so the two callback passes go through weak
  // references instead of the raw pointers in tree.
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  for (GameObject* g : tree) {
    g->destroying_ = true;
    for (auto& c : g->components()) c->destroying_ = true;
  }
  // OnDisable for everything first, then OnDestroy.
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    for (auto& c : g->components()) {
      if (!c->isBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c.get());
      // Only a behaviour that had its OnEnable gets OnDisable, and below only one that awoke gets
      // OnDestroy. Clearing each flag before its call keeps a nested destroy from repeating the
      // callback.
      if (b->onEnableCalled_) {
        b->onEnableCalled_ = false;
        b->OnDisable();
      }
      b->StopAllSequences();
    }
  }
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    for (auto& c : g->components()) {
      if (!c->isBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c.get());
      if (b->awoken_) {
        b->awoken_ = false;
        b->OnDestroy();
      }
    }
  }
  // A nested destroy in a callback may already have deleted the root, which must not be touched
  // after that.
  if (!keep) return;
  // Callbacks may have reparented things; collect again and delete.
  tree.clear();
  CollectSubtree(root, tree);
  root->transform()->DetachFromParent();
  // The whole tree is marked before any link is cut, so the steps below can tell doomed objects
  // from surviving ones by a flag instead of searching the tree.
  for (GameObject* g : tree) g->leaving_ = true;
  bool behaviours = false;
  for (GameObject* g : tree) {
    for (auto& c : g->components())
      if (c->isBehaviour()) {
        static_cast<Behaviour*>(c.get())->leaving_ = true;
        behaviours = true;
      }
    // Children that are not doomed (none normally) move to the root.
    for (Transform* child : std::vector<Transform*>(g->transform()->children()))
      if (!child->gameObject()->leaving_) child->DetachFromParent();
    // Links inside the tree are cut by hand, so no doomed transform still points to one that is
    // deleted before it.
    g->transform()->children_.clear();
    g->transform()->parent_ = nullptr;
  }
  // The phase lists lose the tree's behaviours in one pass each (a scene
  // being cleared drops its lists whole at the end).
  if (behaviours && !clearing_) {
    for (auto* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
      for (auto& b : *list)
        if (b && b->leaving_) b = nullptr;
    listGaps_ = true;
  }
  // The tree leaves the object list, the others keep their order.
  std::vector<std::unique_ptr<GameObject>> dead;
  // Counts the survivors and so gives the next free index. With A, X, B and X leaving, A stays at
  // 0, X goes to dead and B moves from 2 to 1.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->leaving_)
      dead.push_back(std::move(objects_[i]));
    else if (kept++ != i)
      objects_[kept - 1] = std::move(objects_[i]);
  }
  objects_.resize(kept);
  ++objectsVersion_;
  // Deletion comes after the object list has been closed up, so code that runs in destructors no
  // longer finds these objects in it.
  dead.clear();
  StructureChanged();
}

void Scene::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (!go) return;
  if (c == go->transform()) {
    Log::Error("A transform cannot be destroyed on its own; destroy its game object");
    return;
  }
  c->destroying_ = true;
  StructureChanged();
  Ref<Component> keep(c);
  if (c->isBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
    b->StopAllSequences();
    if (keep && b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
  }
  if (!keep) return;
  // Called while c is still alive, because it asks the component whether it is a behaviour.
  // RemoveComponent therefore comes last.
  OnComponentRemoved(c);
  go->RemoveComponent(c);
}

void Scene::Clear() {
  // A destroy callback may call Clear again, and the nested call then returns at once.
  if (clearing_) return;
  clearing_ = true;
  // Callbacks may create objects during the teardown, so the roots are collected again for up to 8
  // rounds. Anything left after that is dropped by objects_.clear() without passing through
  // DestroyGameObject.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    for (auto& go : objects_)
      if (!go->transform()->parent()) roots.push_back(go.get());
    for (auto& r : roots)
      if (r) DestroyGameObject(r.get());
  }
  objects_.clear();
  ++objectsVersion_;
  for (auto* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) list->clear();
  cache_.clear();
  StructureChanged();
  pending_.clear();
  clearing_ = false;
}
