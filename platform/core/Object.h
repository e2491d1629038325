#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Ref.h"

class GameObject;
class Transform;

// Base of every engine object (game objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void set_name(const std::string& n) { name_ = n; }
  std::uint64_t GetInstanceID() const { return id_; }

  // True once destruction has been requested (it happens at the end of the frame).
  bool isDestroying() const { return destroying_; }

  // Destroys the object at the end of the frame, or `delay` seconds of game time later.
  // Destroying a component removes it from its object; destroying a game object
  // destroys its children and components too.
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroys at once. Meant for scene teardown and tests.
  static void DestroyImmediate(Object* object);

  // Copies a template object with its children and components. References between
  // members of the copied tree are redirected to the copies.
  static GameObject* Instantiate(GameObject* original);
  static GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
  template <typename T>
  static T* Instantiate(T* originalComponent);

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  std::string name_;
  friend class Scene;
  friend class GameObject;
  bool destroying_ = false;

 private:
  std::uint64_t id_;
  std::shared_ptr<detail::Life> life_;
};

template <typename T>
Ref<T>::Ref(T* object) : ptr_(object) {
  if (object) life_ = static_cast<const Object*>(object)->life();
}

template <typename T>
void Ref<T>::NoteCopy() {
  if (ptr_)
    detail::RegisterRefCopy(
        this,
        [](void* self, const void* replacement) {
          auto* r = static_cast<Ref<T>*>(self);
          *r = Ref<T>(dynamic_cast<T*>(const_cast<Object*>(static_cast<const Object*>(replacement))));
        },
        static_cast<const Object*>(get()));
}
