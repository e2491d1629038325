#pragma once
#include <vector>

#include "packages/tech/Singleton.h"

// The scene's ball store: inactive balls waiting to be taken by the racks.
class BallHolder : public Singleton<BallHolder> {
 public:
  BallHolder() = default;
  BallHolder(const BallHolder& other) : Singleton<BallHolder>(other), balls(other.balls), captured(other.captured) {}

  // The holder's children, in child order, captured on first use.
  std::vector<Ref<GameObject>> balls;

  void Init();
  // The first captured ball that is not active in the scene, or null.
  GameObject* GetBall();

 private:
  bool captured = false;
};
