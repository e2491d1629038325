#pragma once
#include "platform/core/Component.h"

// The make trigger in the hoop: every entry of a ball named by its index is a
// make for the present manager (for the classic match, the player's or the
// opponent's by the ball's tag).
class ScorePoint : public ComponentT<ScorePoint> {
 public:
  void OnTriggerEnter(Collider& other) override;
};
