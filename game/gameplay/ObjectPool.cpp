/*
 * Hands out idle copies from the front of a queue and takes them back at its end. The queue holds
 * idle copies only: one handed out is not tracked until Putback returns it.
 */
#include "game/gameplay/ObjectPool.h"

#include <algorithm>

void ObjectPool::Awake() {
  m_poolQueue.clear();
  for (int i = 0; i < count; ++i) {
    GameObject* copy = MakeCopy();
    // Without a template the next tries would fail as well, so the loop ends after one warning.
    if (!copy) break;
    m_poolQueue.emplace_back(copy);
    copy->SetActive(false);
  }
}

GameObject* ObjectPool::MakeCopy() {
  GameObject* original = templateObject.get();
  if (!original) {
    Log::Warning("ObjectPool " + gameObject()->name() + ": no template object");
    return nullptr;
  }
  GameObject* copy = Object::Instantiate(original);
  if (copy) copy->transform()->SetParent(transform(), true);
  return copy;
}

GameObject* ObjectPool::GetObject() {
  GameObject* obj = nullptr;
  while (!obj && !m_poolQueue.empty()) {  // copies destroyed meanwhile are skipped
    obj = m_poolQueue.front().get();
    m_poolQueue.pop_front();
  }
  // An empty queue makes the pool grow: `count` is the starting size, not a limit.
  if (!obj) obj = MakeCopy();
  if (obj) obj->SetActive(true);
  return obj;
}

void ObjectPool::Putback(GameObject* obj) {
  if (!obj) return;
  obj->SetActive(false);
  // A copy put back twice must not be queued twice, or two callers of GetObject would share it.
  bool queued =
      std::any_of(m_poolQueue.begin(), m_poolQueue.end(), [obj](const Ref<GameObject>& r) { return r.get() == obj; });
  if (!queued) m_poolQueue.emplace_back(obj);
}
