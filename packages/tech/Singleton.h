#pragma once
#include <memory>

#include "packages/tech/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"

// A lighter single instance: registers itself when created (a later one
// replaces an earlier one) and is built on demand when none exists.
template <typename T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    if (T* live = Slot().instance.get()) return live;
    GameObject* go = GameObject::Create(BareTypeName<T>());
    if (!go) return nullptr;
    T* t = go->AddComponent<T>();
    Slot().instance = t;  // Awake has stored it already when the object is active
    return t;
  }
  static T* Peek() { return Slot().instance.get(); }

  void Awake() override { Slot().instance = static_cast<T*>(this); }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : Behaviour(other) {}

 private:
  struct Registered {
    Ref<T> instance;
  };
  static Registered& Slot() { return EngineState::Get<Registered>(); }
};
