#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Ray.h"

// A perspective view of the scene. The view is left-handed like the world:
// x right, y up, looking along the object's forward (+z). Screen points are in
// pixels with the origin bottom-left; their z is the distance in front of the
// camera along its forward axis.
class Camera : public ComponentT<Camera> {
 public:
  enum class ClearFlags { Skybox, SolidColor };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor = Color::Hex(0x314D79);
  // Cameras draw in increasing depth; the main camera is the usual one.
  float depth = 0.0f;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
};
