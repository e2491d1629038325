/*
 * Gives engine objects their identity and life record, passes destroy requests to their scene, and
 * copies object trees. Instantiate works inside the scene's build bracket while CopyTree fills two
 * tables: one from each original to its copy, and one of the references copied by Clone. When the
 * whole tree exists, references whose target is in the first table are redirected, and only then
 * does EndBuildFor wake the copy.
 */
#include "platform/core/Object.h"

#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
std::uint64_t& NextId() {
  static std::uint64_t id = 0;
  return id;
}
}  // namespace

namespace detail {
// Each item holds a copied reference, a typed function that can reassign it, and the object it
// pointed to when it was copied.
struct RefFixups {
  struct Item {
    void* ref;
    void (*remap)(void*, const void*);
    const void* target;
  };
  std::vector<Item> items;
};
// Null except while a component is being cloned, so ordinary copies of a Ref register nothing.
thread_local RefFixups* tCurrentFixups = nullptr;

void RegisterRefCopy(void* ref, void (*remap)(void*, const void*), const void* target) {
  if (tCurrentFixups) tCurrentFixups->items.push_back({ref, remap, target});
}
}  // namespace detail

Object::Object() : id_(++NextId()), life_(std::make_shared<detail::Life>()) { life_->object = this; }

// A copy gets its own id and life record, so references to the source never follow the copy.
// destroying_ is not carried over and starts false.
Object::Object(const Object& other) : name_(other.name_), id_(++NextId()), life_(std::make_shared<detail::Life>()) {
  life_->object = this;
}

Object::~Object() {
  // References share the life record and test this pointer, so clearing it makes them read null
  // while the record itself may live on.
  if (life_) life_->object = nullptr;
}

static Scene* SceneOf(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return go->scene();
  if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject() ? c->gameObject()->scene() : nullptr;
  return nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (!object) return;
  Scene* scene = SceneOf(object);
  if (!scene) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("A transform cannot be destroyed on its own; destroy its game object");
    return;
  }
  // A negative delay counts as zero. With a time of 10 and a delay of 2.5 the object is due at
  // 12.5.
  scene->ScheduleDestroy(object, Time::time() + (delay > 0 ? delay : 0.0f));
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  if (Scene* scene = SceneOf(object)) scene->DestroyNow(object);
}

namespace {
GameObject* CopyTree(const GameObject* src, Scene* scene, Transform* parent,
                     std::unordered_map<const Object*, Object*>& map, detail::RefFixups& fixups, bool isRoot) {
  GameObject* dst = scene->CreateGameObject(isRoot ? src->name() + "(Clone)" : src->name());
  // The transform is mapped here by hand because the component loop below skips it: the new game
  // object already has its own.
  map[src] = dst;
  map[src->transform()] = dst->transform();
  dst->set_tag(src->tag());
  dst->layer = src->layer;
  if (!src->activeSelf()) dst->SetActive(false);
  Transform* st = src->transform();
  Transform* dt = dst->transform();
  if (parent) dt->SetParent(parent, false);
  dt->set_localPosition(st->localPosition());
  dt->set_localRotation(st->localRotation());
  dt->set_localScale(st->localScale());
  for (auto& c : src->components()) {
    if (c.get() == st || c->isDestroying()) continue;
    // Only references copied by Clone() are members of the copy; they alone get redirected.
    detail::tCurrentFixups = &fixups;
    auto copy = c->Clone();
    detail::tCurrentFixups = nullptr;
    Component* raw = copy.get();
    map[c.get()] = raw;
    dst->AddComponentInstance(std::move(copy));
  }
  for (Transform* child : st->children())
    if (!child->gameObject()->isDestroying()) CopyTree(child->gameObject(), scene, dt, map, fixups, false);
  return dst;
}
}  // namespace

GameObject* Object::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is null");
    return nullptr;
  }
  Scene* scene = original->scene();
  if (!scene) return nullptr;
  std::unordered_map<const Object*, Object*> map;
  detail::RefFixups fixups;
  scene->BeginBuild();
  GameObject* copy = CopyTree(original, scene, nullptr, map, fixups, true);
  // Root pose: the original's world pose, then the requested parent.
  copy->transform()->set_position(original->transform()->position());
  copy->transform()->set_rotation(original->transform()->rotation());
  copy->transform()->set_localScale(original->transform()->lossyScale());
  if (parent) {
    if (worldPositionStays)
      copy->transform()->SetParent(parent, true);
    else {
      // The copy takes the original's local pose under the new parent, replacing the world pose
      // set above. An original at local (1, 0, 0) ends up at (1, 0, 0) relative to the parent.
      Vector3 lp = original->transform()->localPosition();
      Quaternion lr = original->transform()->localRotation();
      Vector3 ls = original->transform()->localScale();
      copy->transform()->SetParent(parent, false);
      copy->transform()->set_localPosition(lp);
      copy->transform()->set_localRotation(lr);
      copy->transform()->set_localScale(ls);
    }
  }
  // This waits for the whole tree because a component may refer to one cloned after it. A target
  // outside the tree is not in the map, so that reference keeps its old target.
  for (auto& item : fixups.items) {
    auto it = map.find(static_cast<const Object*>(item.target));
    if (it != map.end()) item.remap(item.ref, it->second);
  }
  scene->EndBuildFor(copy);
  return copy;
}

GameObject* Object::Instantiate(GameObject* original) { return Instantiate(original, nullptr, false); }
