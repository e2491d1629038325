#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// One shooter's rack: takes `maxBalls` balls from the holder, names them by
// index, marks the money balls and lays five of them on its slots. Hands out
// five balls per rack until refilled.
class Rigidbody;

class BallPool : public ComponentT<BallPool> {
 public:
  // Takes the next ball of `pool` into `hand` (kinematic, no gravity, at
  // `localPosition`); null when the rack has none. `who` names the taker in logs.
  static Rigidbody* TakeIntoHand(BallPool* pool, Transform* hand, const Vector3& localPosition, const char* who);
  std::vector<Ref<Transform>> ballsPos;  // rack slots, at least five
  std::vector<Ref<GameObject>> balls;    // index = ball index = ball name
  int maxBalls = 5;

  void Start() override;
  // The next ball of the current rack, or null when the rack is empty.
  GameObject* GetBall();
  int BallLeft() const { return maxBalls - pickIndex; }
  // Lays the next five balls on the slots.
  void ResetBallPosition();

  int PickIndex() const { return pickIndex; }
  int BallIndex() const { return ballIndex; }

  static constexpr int kRackSize = 5;

 private:
  int pickIndex = 0;
  int ballIndex = 0;
};
