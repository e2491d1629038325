#pragma once
#include "packages/tech/ISwipeController.h"
#include "platform/core/Component.h"

// Turns a finished upward swipe into a flick shot: a swipe over 60% of the
// screen height or more is the strongest flick (1.6), three eighths of it a
// perfect one (1.0), a downward one 0. A swipe that took more than 0.4 s of
// game time throws nothing and shows "Too Slow".
//
// The shooter's own release goes first in the frame (it is created before the
// detector), so a flick's value replaces the meter's as the shot's accuracy.
class SwipeBallInput : public ComponentT<SwipeBallInput>, public ISwipeController {
 public:
  static constexpr float kMaxSwipeTime = 0.4f;  // s
  static constexpr float kFullSwipe = 0.6f;     // of the screen height
  static constexpr float kMaxFlick = 1.6f;

  // Drags shorter than this fraction of the screen height are no swipe at
  // all (a plain press and release): no flick and no "Too Slow". 0 makes
  // every drag a flick.
  float minFlickSwipe = 0.0f;

  float startFlickTimer = 0.0f;
  float startFlickPosition = 0.0f;

  void OnStartMove(float _Pos) override;
  void OnMove(float _Offset) override;
  void OnEndMove(float _Pos) override;

  // The flick of a swipe of `distance` pixels on a screen `screenHeight` high.
  static float FlickOf(float distance, float screenHeight);
};
