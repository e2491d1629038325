/*
 * Converts points between world, viewport and screen for a left-handed perspective camera. The way
 * to the screen uses the view and projection matrices, while the way back is computed from the
 * field of view, aspect and transform without inverting a matrix. Nothing is cached, so each call
 * sees the current transform, fields and screen size.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
  // A height of 0 counts as 1 to avoid dividing by zero.
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  Vector3 p = transform()->position();
  Quaternion q = transform()->rotation();
  // Only position and rotation are used, so the object's scale does not affect the view.
  return glm::lookAtLH(p, p + q * Vec3::forward, q * Vec3::up);
}

Matrix4x4 Camera::projectionMatrix() const {
  float n = std::max(1e-4f, nearClipPlane);
  // Far is kept beyond near, or the projection would divide by zero: near 0.3 with far 0.1 gives
  // 0.3003.
  float f = std::max(n * 1.001f, farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 view = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  // w is 0 for points level with the camera. Behind it w is negative and x and y come out
  // mirrored, so callers need to check that z is positive.
  float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // Point on the view ray at view depth z.
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Pixels become -1 to 1 across the screen: x 480 of 1920 gives -0.5.
  float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  Vector3 view{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  return transform()->position() + transform()->rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  // The two points lie one unit of depth apart on the same view ray, which starts on the near
  // plane.
  return Ray(nearPoint, farPoint - nearPoint);
}
