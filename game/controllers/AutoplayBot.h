#pragma once
#include "game/GameConfig.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Plays the human shooter's part for tests and headless runs: presses the
// screen when the shooter holds a ball and may shoot, and lets go by its mode:
//  - Perfect: in the frame after the meter shows full (accuracy 1.0);
//  - Random: after a hold drawn uniformly from 0.05–0.5 s;
//  - Skill s: after the ideal hold (the meter's rise time) plus timing noise
//    whose spread shrinks with s (s = 1 is perfect timing).
// In the guided first shot every mode holds until the meter reads full, as the
// prompt asks, and lets go once it says release.
// Presses go through the engine's input, at a point of the screen clear of widgets.
class AutoplayBot : public ComponentT<AutoplayBot> {
 public:
  GameConfig::Autoplay mode = GameConfig::Autoplay::Perfect;
  float skill = 1.0f;
  float thinkTime = 0.25f;          // pause between picking a ball and the press
  Vector2 pressPoint{0.5f, 0.62f};  // fraction of the screen

  void Update() override;

  int presses() const { return presses_; }

 private:
  float HoldTarget(float ideal);
  enum class State { Waiting, Holding };
  State state_ = State::Waiting;
  float readySince_ = -1.0f;
  float holdTarget_ = 0.0f;
  int presses_ = 0;
};
