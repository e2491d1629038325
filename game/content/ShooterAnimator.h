#pragma once
#include <memory>

#include "game/content/ShooterClips.h"
#include "platform/anim/AnimatorController.h"

struct ShooterAnimatorOptions {
  float jumpTimer = 0.35f;    // take-off to release (the apex of the jump)
  float takeOffTime = 0.12f;  // crouch before the take-off
  // Identity number of the pick-up clip; a shooter may give it the number
  // during which it refuses a release.
  int pickUpClipId = ShooterClipId::PickUp;
};

// The state machine both shooters (the player and the opponent) play.
//
// Parameters: "ground" (bool, true), "hasBall" (bool), "dance" (int),
// "pant" (bool), triggers "prepare", "shoot", "defendIdle", "defend", "win",
// "lose". "defendIdle" is a trigger: fired every frame it keeps the defence
// stance; SetBool works on it too (true sets it, false clears it).
//
// States: Idle (default) → PickUp while !hasBall (event "PickBall") → Idle;
// Idle or PickUp (after the grab) → Prepare on "prepare" → JumpShoot on
// "shoot" (events "ShootBegin", "ShootBall") → Idle; a Prepare that sees no
// "shoot" for 1.6 s falls back to Idle. Idle → DefendIdle on "defendIdle",
// kept a loop at a time while the trigger keeps coming; DefendIdle or Idle →
// DefendJump on "defend" → DefendIdle. Idle ↔ Pant on "pant"; Idle → Dance
// while "dance" > 0 → Idle; any state → Win / Lose on "win" / "lose".
class ShooterAnimator {
 public:
  static std::shared_ptr<AnimatorController> BuildController(const ShooterAnimatorOptions& options = {});
};
