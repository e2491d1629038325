/*
 * Defines the object that owns a list of components and answers typed searches over it, upwards
 * through parents or downwards through children. The hierarchy itself lives in the transforms, so
 * each search steps from object to transform and back. Searches pass over components that are
 * being destroyed. The component lookups and the typed Instantiate are defined at the end, because
 * their templates need the complete GameObject type.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Scene;

// The constructor is private, so objects come from Create or from the friend classes. Components
// belong to the object through unique_ptr; the pointers its methods return are borrowed.
class GameObject : public Object {
 public:
  // Creates an object in the active scene (or `scene`), active, at the origin.
  static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  const std::string& tag() const { return tag_; }
  void set_tag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer = 0;

  // The object's own flag only: it stays true under an inactive parent, where activeInHierarchy is
  // false.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const {
    // Asked many times a frame; the answer holds while the scene's structure does.
    if (sceneVersion_ && activeCacheVersion_ == *sceneVersion_) return activeCache_;
    return FindActiveInHierarchy();
  }
  void SetActive(bool value);
  // A template is never active in the scene; its copies are.
  bool isTemplate() const { return template_; }
  void MarkAsTemplate(bool value = true);

  // The component's constructor runs before Attach sets gameObject_, so it cannot yet look up its
  // neighbours.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // With several matches, the one attached first wins.
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first: this object, then each child's whole branch in turn. If child A has a match only
  // in a grandchild and child B has one itself, A's grandchild is returned.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Asked again at each level, so one inactive object hides everything below it.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The search starts with this object and takes no account of whether it or its parents are
  // active.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  // The raw list, which includes components being destroyed, unlike GetComponents.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Attaches an already built component (copies made by Instantiate).
  Component* AddComponentInstance(std::unique_ptr<Component> c) {
    // Kept before the move, which leaves `c` empty.
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  GameObject* parentObject() const;

  // Finds an active object by name in the active scene.
  static GameObject* Find(const std::string& name);

 private:
  friend class Scene;
  friend class Object;
  friend class Component;
  GameObject(const std::string& name, Scene* scene);
  GameObject(const GameObject&) = delete;
  void Attach(std::unique_ptr<Component> c);
  void RemoveComponent(Component* c);
  friend class Transform;
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  void PropagateActive(bool nowActive);
  // Appends to the caller's single vector, parents before children, in the order
  // GetComponentInChildren searches.
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  bool FindActiveInHierarchy() const;

  Scene* scene_ = nullptr;
  // Points at the scene's own counter, so the cache test above costs one comparison and needs no
  // definition of Scene here. Null without a scene, which turns the cache off.
  const std::uint64_t* sceneVersion_ = nullptr;  // the scene's structure version
  Transform* transform_ = nullptr;  // also components_[0]
  // In order of attachment, which decides what GetComponent finds first and lets Instantiate match
  // copies by position.
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool template_ = false;
  bool leaving_ = false;  // in a tree being deleted (scene use)
  // Mutable because the const activeInHierarchy fills it. Valid only while activeCacheVersion_
  // equals the scene's version.
  mutable bool activeCache_ = false;
  mutable std::uint64_t activeCacheVersion_ = 0;
};

// These five forward to the owning object and need gameObject_ to be set, which Attach does.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// Copies the whole GameObject, not just the component, and returns the copy's counterpart of the
// one passed in. Null input or a failed copy gives null.
template <typename T>
T* Object::Instantiate(T* originalComponent) {
  if (!originalComponent) return nullptr;
  GameObject* original = originalComponent->gameObject();
  GameObject* copy = Instantiate(original);
  if (!copy) return nullptr;
  // Same position among the components of the same type.
  auto list = original->template GetComponents<T>();
  auto copies = copy->template GetComponents<T>();
  // If the original holds two T's and the second was passed, i is 1 and copies[1] is returned.
  for (std::size_t i = 0; i < list.size() && i < copies.size(); ++i)
    if (list[i] == originalComponent) return copies[i];
  // Reached when the original is not in its own list, for example while it is being destroyed, or
  // when the copy has fewer T's.
  return copies.empty() ? nullptr : copies.front();
}
