/*
 * Supplies one shooter with balls, five at a time. Start claims balls from the holder and shows
 * the first five; GetBall then hands them out in order, and TakeIntoHand wraps it to fix the ball
 * to a hand. Two counters drive this: pickIndex counts picks from the current rack, while
 * ballIndex runs on across racks. Once five are picked, GetBall gives null until ResetBallPosition
 * opens the next rack.
 */
#include "game/gameplay/BallPool.h"

#include <string>

#include "game/gameplay/BallHolder.h"
#include "game/gameplay/BasketBall.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace {
Transform* Slot(const std::vector<Ref<Transform>>& slots, int i) {
  if (i < 0 || i >= static_cast<int>(slots.size())) return nullptr;
  return slots[static_cast<std::size_t>(i)].get();
}
}  // namespace

void BallPool::Start() {
  if (maxBalls <= 0) return;
  if (ballsPos.size() < static_cast<std::size_t>(kRackSize))
    Log::Warning("BallPool " + gameObject()->name() + ": fewer than five rack slots");
  BallHolder* holder = BallHolder::Instance();
  for (int i = 0; i < maxBalls; ++i) {
    GameObject* ball = holder ? holder->GetBall() : nullptr;
    if (!ball) {
      Log::Warning("BallPool " + gameObject()->name() + ": the ball holder has no ball left for index " +
                   std::to_string(i));
      break;
    }
    balls.emplace_back(ball);
    ball->transform()->SetParent(transform(), true);
    if (i < kRackSize)
      if (Transform* slot = Slot(ballsPos, i)) ball->transform()->set_position(slot->position());
    // Must happen before the next GetBall, since the holder returns its first inactive ball and
    // would give this one again.
    ball->SetActive(true);
    ball->set_name(std::to_string(i));
    // Money balls are 4, 9 and 14, then each one from 15 up.
    if (auto* bb = ball->GetComponent<BasketBall>()) bb->SetMoneyBall(i > 14 || i % 5 == 4);
  }
  // Hidden only after the loop, as a ball made inactive inside it would be handed out again.
  for (std::size_t i = kRackSize; i < balls.size(); ++i)
    if (GameObject* go = balls[i].get()) go->SetActive(false);
}

GameObject* BallPool::GetBall() {
  if (pickIndex > 4 || ballIndex >= static_cast<int>(balls.size())) return nullptr;
  ++pickIndex;
  GameObject* ball = balls[static_cast<std::size_t>(ballIndex)].get();
  ++ballIndex;
  return ball;  // null only when the ball was destroyed under the rack
}

void BallPool::ResetBallPosition() {
  for (int i = 0; i < kRackSize; ++i) {
    // After one full rack ballIndex is 5, so slots 0 to 4 receive balls 5 to 9.
    const int index = ballIndex + i;
    if (index >= static_cast<int>(balls.size())) {
      Log::Warning("BallPool " + gameObject()->name() + ": no ball " + std::to_string(index) + " to lay out");
      break;
    }
    GameObject* ball = balls[static_cast<std::size_t>(index)].get();
    if (!ball) continue;
    ball->SetActive(true);
    if (Transform* slot = Slot(ballsPos, i)) ball->transform()->set_position(slot->position());
    if (auto* body = ball->GetComponent<Rigidbody>()) body->set_velocity(Vec3::zero);
    if (ball->transform()->childCount() > 0) ball->transform()->GetChild(0)->gameObject()->SetActive(false);
  }
  pickIndex = 0;
}

Rigidbody* BallPool::TakeIntoHand(BallPool* pool, Transform* hand, const Vector3& localPosition, const char* who) {
  GameObject* next = pool ? pool->GetBall() : nullptr;
  if (!next) return nullptr;
  Rigidbody* body = next->GetComponent<Rigidbody>();
  // GetBall has already advanced, so this ball counts as used even though null is returned.
  if (!body) {
    Log::Warning(std::string(who) + ": ball " + next->name() + " has no Rigidbody");
    return nullptr;
  }
  body->set_isKinematic(true);
  body->set_useGravity(false);
  if (hand) {
    next->transform()->SetParent(hand, true);
    next->transform()->set_localPosition(localPosition);
  }
  return body;
}
