#pragma once
#include "packages/tech/InputController.h"
#include "platform/math/Math.h"

class ISwipeController;

// Follows a one-finger drag along the screen's vertical axis and reports its
// start, its movement frame by frame and its end to the receiver on the same
// object. A drag never starts over a widget or while the game is paused; one
// that reaches a widget or a pause ends there, with an end report.
class SwipeController : public InputController {
 public:
  float m_Sensitivity = 1.0f;

  SwipeController() = default;
  SwipeController(const SwipeController& other);

  void Awake() override;
  void Update() override;
  // The pointer's vertical position in the chosen space.
  void GetPos(float& pos) const;

  bool IsMoving() const { return m_IsMoving; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SwipeController>(*this); }

 private:
  ISwipeController* Receiver();

  ISwipeController* m_SwipeController = nullptr;  // a component of this object
  bool m_IsMoving = false;
  float m_LastPos = 0.0f;
  float m_Pos = 0.0f;
  mutable Vector3 m_PosBuffer{0, 0, 0};
};
