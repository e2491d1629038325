#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

// The objects of one loaded scene. It owns every game object (and through
// them every component) and runs their lifecycle.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  GameObject* CreateGameObject(const std::string& name);
  // Objects without a parent, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // First component of type T on an active object (creation order), or null.
  template <typename T>
  T* FindObjectOfType() const {
    const auto& list = Cached<T>();
    return list.empty() ? nullptr : static_cast<T*>(list.front());
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType() const {
    const auto& list = Cached<T>();
    std::vector<T*> out;
    out.reserve(list.size());
    for (void* p : list) out.push_back(static_cast<T*>(p));
    return out;
  }
  // Bumped whenever what a search by type could find may have changed
  // (objects made, destroyed, activated, moved, components added or removed).
  // No two scenes ever share a value, so a cache keyed on it cannot mistake
  // a new scene for an old one.
  std::uint64_t structureVersion() const { return structureVersion_; }
  const std::uint64_t* structureVersionSlot() const { return &structureVersion_; }
  void StructureChanged() { structureVersion_ = NextStructureVersion(); }
  // The last structure version given to any scene: while it stays the same,
  // no object or component anywhere was made, destroyed or marked for
  // destruction, activated or deactivated.
  static std::uint64_t LatestStructureVersion();
  // A behaviour was switched on: it may be due its Start.
  void BehaviourEnabled() { ++enables_; }
  GameObject* Find(const std::string& name) const;

  // While building, components get no lifecycle calls; Activate() then runs
  // Awake/OnEnable for every active object in creation order.
  void BeginBuild() { ++suppress_; }
  void EndBuild();
  void EndBuildFor(GameObject* root);
  bool building() const { return suppress_ > 0; }

  // Frame steps, called by the engine loop.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastFocus(bool hasFocus);
  void BroadcastQuit();
  // Handles destroys that are due; returns true if anything was destroyed.
  bool ProcessDestroys(float now);
  // Destroys everything (scene unload).
  void Clear();

  // Engine use.
  void ScheduleDestroy(Object* object, float when);
  void DestroyNow(Object* object);
  void OnComponentAdded(Component* c);
  void OnComponentRemoved(Component* c);
  // Awake/OnEnable for every active behaviour that has not had them yet.
  void SyncLifecycle();

 private:
  friend class GameObject;
  void DestroyGameObject(GameObject* go);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void DestroyComponent(Component* c);
  void CompactBehaviours();

  // Searches by type are answered from a cache while the structure stays the
  // same. Behind it, every component of the type with its object, live or not,
  // in the same order: kept while no component anywhere is made or destroyed,
  // so that a change of structure walks only these.
  template <typename T>
  const std::vector<void*>& Cached() const {
    static const std::size_t slot = NextTypeSlot();
    if (slot >= cache_.size()) cache_.resize(slot + 1);
    auto& entry = cache_[slot];
    if (entry.valid && entry.version == structureVersion_) return entry.items;
    const std::uint64_t lifetimes = Component::LifetimeVersion();
    if (!entry.candidatesValid || entry.lifetimes != lifetimes || entry.objectsVersion != objectsVersion_) {
      entry.candidates.clear();
      for (auto& go : objects_)
        for (auto& c : go->components())
          if (T* t = detail::ComponentCast<T>(c.get())) entry.candidates.push_back({go.get(), c.get(), t});
      entry.lifetimes = lifetimes;
      entry.objectsVersion = objectsVersion_;
      entry.candidatesValid = true;
    }
    entry.items.clear();
    for (const Candidate& k : entry.candidates)
      if (!k.object->isDestroying() && k.object->activeInHierarchy() && !k.component->isDestroying())
        entry.items.push_back(k.cast);
    entry.version = structureVersion_;
    entry.valid = true;
    return entry.items;
  }
  static std::size_t NextTypeSlot();
  static std::uint64_t NextStructureVersion();
  struct Candidate {
    const GameObject* object;
    const Component* component;
    void* cast;
  };
  struct CacheEntry {
    std::uint64_t version = 0;
    bool valid = false;
    std::vector<void*> items;
    std::uint64_t lifetimes = 0, objectsVersion = 0;
    bool candidatesValid = false;
    std::vector<Candidate> candidates;
  };
  // Bumped whenever the list of objects changes.
  std::uint64_t objectsVersion_ = 0;
  mutable std::vector<CacheEntry> cache_;  // by type slot
  std::uint64_t structureVersion_ = NextStructureVersion();

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order; nulls compacted at frame end
  // The same order, kept per phase: behaviours still waiting for Start, and
  // the started ones whose class implements FixedUpdate, Update or LateUpdate
  // (a class that leaves one at the default drops out of its list on the
  // first call).
  std::vector<Behaviour*> unstarted_;
  std::vector<Behaviour*> justStarted_, merged_;
  std::uint64_t nextSerial_ = 0;
  // What RunStarts last saw: with no change since, nothing can be due.
  std::uint64_t startsVersion_ = 0, startsEnables_ = 0, enables_ = 0;
  void AddStarted(std::vector<Behaviour*>& list);
  std::vector<Behaviour*> fixedUpdaters_;
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  bool listGaps_ = false;
  void RunPhase(std::vector<Behaviour*>& list, unsigned char phase, void (Behaviour::*call)());
  struct Pending {
    Ref<Object> object;
    float when;
  };
  std::vector<Pending> pending_;
  int suppress_ = 0;
  bool clearing_ = false;
};
