#pragma once
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// A pool of copies of one template object, children of the pool's object.
class ObjectPool : public ComponentT<ObjectPool> {
 public:
  Ref<GameObject> templateObject;
  int count = 2;

  void Awake() override;
  // The oldest idle copy, or a new one; active when returned.
  GameObject* GetObject();
  // Back to the idle queue (once), deactivated.
  void Putback(GameObject* obj);

  std::size_t idleCount() const { return m_poolQueue.size(); }

 private:
  GameObject* MakeCopy();
  std::deque<Ref<GameObject>> m_poolQueue;
};
