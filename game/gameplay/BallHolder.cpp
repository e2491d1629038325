/*
 * Captures the child balls on first use and hands out the first inactive one, which comes back
 * again until the caller activates it.
 */
#include "game/gameplay/BallHolder.h"

void BallHolder::Init() {
  captured = true;
  balls.clear();
  for (Transform* child : transform()->children()) balls.emplace_back(child->gameObject());
}

GameObject* BallHolder::GetBall() {
  if (!captured) Init();
  for (const Ref<GameObject>& ball : balls)
    if (GameObject* go = ball.get(); go && !go->activeInHierarchy()) return go;
  return nullptr;
}
