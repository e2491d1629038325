#pragma once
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
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void set_name(const std::string& n) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Behaviours answer their enabled flag; plain components are always on.
  virtual bool isBehaviour() const { return false; }

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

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
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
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
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
};

// Gives a concrete component its Clone() through its copy constructor:
//   class Ball : public ComponentT<Ball> { ... };
template <typename T, typename Base = Behaviour>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};
