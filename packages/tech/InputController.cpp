/*
 * Caches the object's and the main camera's transforms on Awake; GetDepth projects the offset
 * between them onto the camera's forward axis, negative behind the camera, 0 without either.
 */
#include "packages/tech/InputController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

void InputController::Awake() {
  m_Transform = transform();
  m_Camera = Camera::main();
  m_CameraTr = m_Camera ? m_Camera->transform() : nullptr;
}

float InputController::GetDepth() const {
  const Transform* self = m_Transform.get();
  const Transform* cam = m_CameraTr.get();
  if (!self || !cam) return 0.0f;
  return glm::dot(self->position() - cam->position(), cam->forward());
}
