#pragma once
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"

// Scene-wide drawing settings: the sky material and the ambient light.
// Reset when a scene unloads (each scene's builder sets its own).
class RenderSettings {
 public:
  // A Shader::Sky material; its "_Rotation" (degrees about y) turns the sky.
  static std::shared_ptr<Material>& skybox();
  static Color ambientSkyColor;
  static Color ambientGroundColor;
  static float ambientIntensity;
  static Color fogColor;
  static float fogDensity;  // 0 = no fog
  static void Reset();
  // The sky material every scene starts with.
  static std::shared_ptr<Material> DefaultSky();
};
