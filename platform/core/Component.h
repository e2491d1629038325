#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameObject;
class Transform;
class Collider;
class Collision;
class SequenceRunner;
struct SequenceHandle;
class Sequence;

// Anything attached to a game object. Components are copied along with their
// object by Instantiate: each concrete class gets a copy through Clone().
class Component : public Object {
 public:
  Component() { NoteLifetimeChange(); }
  Component(const Component& other) : Object(other) { NoteLifetimeChange(); }
  ~Component() override { NoteLifetimeChange(); }

  // Changes whenever any component anywhere is made, destroyed, attached or
  // removed: while it stays the same, every component seen before is alive.
  static std::uint64_t LifetimeVersion();
  static void NoteLifetimeChange();

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void set_name(const std::string& n) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Behaviours answer their enabled flag; plain components are always on.
  virtual bool isBehaviour() const { return false; }

  // Dense number of this component's own class, given when it is attached
  // (-1 before). Searches by type compare it instead of casting.
  int classIndex() const { return classIndex_; }

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  int classIndex_ = -1;
};

namespace detail {
int ClassIndexOf(const Component& c);
// Per target type, what a cast from a component of each class gives: the
// pointer offset, or "not a T". Filled by the first real cast of each class.
template <typename T>
struct CastTable {
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  static inline std::vector<std::ptrdiff_t> offsets;
};
// dynamic_cast<T*>(c), answered from the table after the first time per class.
template <typename T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const int k = c->classIndex();
  if (k < 0) return dynamic_cast<T*>(c);
  auto& table = CastTable<T>::offsets;
  if (static_cast<std::size_t>(k) >= table.size())
    table.resize(static_cast<std::size_t>(k) + 1, CastTable<T>::kUnknown);
  const std::ptrdiff_t off = table[static_cast<std::size_t>(k)];
  if (off == CastTable<T>::kNotA) return nullptr;
  if (off != CastTable<T>::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
  T* t = dynamic_cast<T*>(c);
  table[static_cast<std::size_t>(k)] =
      t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastTable<T>::kNotA;
  return t;
}
template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}
}  // namespace detail

// A scripted component with the engine's lifecycle. Override what you need:
//   Awake (when its object first becomes active), OnEnable, Start (once, before the
//   first Update in which it is enabled), FixedUpdate (each physics step), Update,
//   LateUpdate, OnDisable, OnDestroy, OnApplicationFocus, OnApplicationQuit,
//   OnTriggerEnter, OnCollisionEnter.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isBehaviour() const override { return true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults note that the class leaves the phase alone, so that the
  // scene stops calling it there.
  virtual void FixedUpdate() { unusedPhases_ |= kFixedUpdatePhase; }
  virtual void Update() { unusedPhases_ |= kUpdatePhase; }
  virtual void LateUpdate() { unusedPhases_ |= kLateUpdatePhase; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}

  // Timed sequences (coroutines) owned by this behaviour.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

  // Lifecycle bookkeeping (engine use).
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enabledCalled() const { return onEnableCalled_; }

 private:
  friend class GameObject;
  friend class Scene;
  enum : unsigned char { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };
  unsigned char unusedPhases_ = 0;
  std::uint64_t serial_ = 0;  // creation order within its scene
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool leaving_ = false;  // its object's tree is being deleted (scene use)
};

// Gives a concrete component its Clone() through its copy constructor:
//   class Ball : public ComponentT<Ball> { ... };
template <typename T, typename Base = Behaviour>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};
