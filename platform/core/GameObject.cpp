/*
 * Builds game objects, keeps track of whether they are active in their hierarchy, and turns
 * changes of that state into Awake, OnEnable and OnDisable calls. SetActive and MarkAsTemplate
 * share one path: note the old answer, change a flag, mark the scene's structure as changed, then
 * compare and propagate down the tree. Attach and RemoveComponent hand component ownership in and
 * out and note each lifetime change.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

GameObject::GameObject(const std::string& name, Scene* scene)
    : scene_(scene), sceneVersion_(scene ? scene->structureVersionSlot() : nullptr) {
  name_ = name;
  // The transform is installed here and not through Attach, so it takes index 0 and the scene gets
  // no OnComponentAdded call for it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->classIndex_ = detail::ClassIndexOf(*t);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  if (!scene) scene = SceneManager::GetActiveScene();
  if (!scene) {
    Log::Error("GameObject::Create(" + name + "): no scene is loaded");
    return nullptr;
  }
  return scene->CreateGameObject(name);
}

GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

bool GameObject::FindActiveInHierarchy() const {
  bool active = true;
  for (const GameObject* g = this; g; g = g->parentObject()) {
    if (!g->activeSelf_ || g->template_) {
      active = false;
      break;
    }
  }
  // The answer is stored with the version it was found under. An object without a scene has no
  // version to compare and walks its parents every time.
  if (scene_) {
    activeCache_ = active;
    activeCacheVersion_ = scene_->structureVersion();
  }
  return active;
}

void GameObject::MarkAsTemplate(bool value) {
  bool was = activeInHierarchy();
  template_ = value;
  if (scene_) scene_->StructureChanged();
  OnHierarchyActiveMaybeChanged(was);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Read before the flag changes. StructureChanged must then come before the second look, which
  // could otherwise return the stale cached answer.
  bool was = activeInHierarchy();
  activeSelf_ = value;
  if (scene_) scene_->StructureChanged();
  OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  bool now = activeInHierarchy();
  // Nothing is sent when a parent already decides the result, such as activating a child of an
  // inactive object, or while the scene is being built.
  if (now == wasActive || !scene_ || scene_->building()) return;
  PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  // Components of this object first, then the children that follow this one.
  std::vector<Behaviour*> list;
  for (auto& c : components_)
    if (c->isBehaviour() && !c->isDestroying()) list.push_back(static_cast<Behaviour*>(c.get()));
  for (Behaviour* b : list) {
    if (nowActive) {
      if (!activeInHierarchy()) return;  // a callback deactivated us again
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
      // Checked again because Awake may have disabled the behaviour or deactivated the object.
      // onEnableCalled_ pairs the callbacks, so OnDisable only follows an OnEnable.
      if (b->enabled_ && !b->onEnableCalled_ && activeInHierarchy()) {
        b->onEnableCalled_ = true;
        b->OnEnable();
      }
    } else {
      if (b->onEnableCalled_) {
        b->onEnableCalled_ = false;
        b->OnDisable();
      }
      b->StopAllSequences();
    }
  }
  std::vector<Transform*> kids = transform_->children();
  for (Transform* child : kids) {
    GameObject* g = child->gameObject();
    // A child switched off by its own flag was inactive before and stays so; its whole branch is
    // skipped.
    if (g->activeSelf_ && !g->template_ && !g->isDestroying()) g->PropagateActive(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->classIndex_ = detail::ClassIndexOf(*raw);
  components_.push_back(std::move(c));
  // Noted after the list has changed, as in RemoveComponent.
  Component::NoteLifetimeChange();
  if (scene_) scene_->OnComponentAdded(raw);
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // Taken out of the list before it is destroyed, so a lookup made by its destructor no longer
  // finds it.
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  Component::NoteLifetimeChange();
  owned.reset();
}

GameObject* GameObject::Find(const std::string& name) {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->Find(name) : nullptr;
}
