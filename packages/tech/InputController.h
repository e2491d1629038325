#pragma once
#include "platform/core/Component.h"

class Camera;

// Base of the pointer input components: knows its own transform and the
// scene's main camera, and in which space positions are measured.
class InputController : public Behaviour {
 public:
  enum class PositionType { SCREEN = 0, SCREEN_PERCENT = 1, WORLD = 2 };

  PositionType m_PositionType = PositionType::SCREEN;

  void Awake() override;
  // Distance from the camera to this object along the camera's viewing direction.
  float GetDepth() const;

 protected:
  InputController() = default;
  InputController(const InputController& other) = default;

  Ref<Transform> m_Transform;
  Ref<Camera> m_Camera;
  Ref<Transform> m_CameraTr;
};
