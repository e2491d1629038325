#pragma once
#include "game/gameplay/BallPool.h"
#include "platform/core/Component.h"

// The computer opponent of the one-on-one modes. This declares what the match
// manager sets and calls on it: its rack, its role and its reaction to the
// result. Its shooting and blocking are not part of this class yet.
class AiPlayerController : public ComponentT<AiPlayerController> {
 public:
  Ref<BallPool> ballPool;   // set by the manager at set-up
  bool isDefender = true;

  AiPlayerController() = default;
  AiPlayerController(const AiPlayerController& other) = default;

  void SetDefender(bool defender) { isDefender = defender; }
  // Plays "win" when true, else "lose".
  void Win(bool win) {
    reacted = true;
    won = win;
  }
  void SetPant(bool pant) { panting = pant; }

  bool Reacted() const { return reacted; }
  bool Won() const { return won; }
  bool Panting() const { return panting; }

 private:
  bool reacted = false;
  bool won = false;
  bool panting = false;
};
