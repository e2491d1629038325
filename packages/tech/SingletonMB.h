#pragma once
#include <memory>
#include <mutex>

#include "packages/tech/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

// The scene's single instance of T, found in the loaded scene on first use.
// Derive as `class UIManager : public SingletonMB<UIManager>`.
template <typename T>
class SingletonMB : public Behaviour {
 public:
  // The live instance of T in the loaded scene, or null. Never creates one.
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    Registered& slot = Slot();
    if (T* live = slot.instance.get()) return live;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    auto all = scene->FindObjectsOfType<T>();
    slot.instance = all.empty() ? nullptr : all.front();
    if (all.size() >= 2)
      Log::Warning("There is more than one manager of this type in this scene : " + BareTypeName<T>());
    return slot.instance.get();
  }

  // Sets the active flag of the object that carries the instance.
  static void SetActive(bool active) {
    if (T* t = Instance()) t->gameObject()->SetActive(active);
  }

  static bool isQuitting() { return Slot().isQuitting; }

  void OnApplicationQuit() override { Slot().isQuitting = true; }
  void OnDestroy() override { OnDestroySpecific(); }
  // Hook for derived classes, called when the object is destroyed.
  virtual void OnDestroySpecific() {}

  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

 protected:
  SingletonMB() = default;
  SingletonMB(const SingletonMB& other) : Behaviour(other) {}

 private:
  struct Registered {
    Ref<T> instance;
    bool isQuitting = false;
  };
  static Registered& Slot() { return EngineState::Get<Registered>(); }
  static inline std::mutex _lock;
};
