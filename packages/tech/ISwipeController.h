#pragma once

// Receiver of a one-finger drag along the screen's vertical axis, reported by
// the SwipeController on the same object.
class ISwipeController {
 public:
  virtual ~ISwipeController() = default;
  virtual void OnStartMove(float _Pos) = 0;
  virtual void OnMove(float _Offset) = 0;
  virtual void OnEndMove(float _Pos) = 0;
};
