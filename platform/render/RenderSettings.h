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
  // How shadow edges are filtered; read when a window's renderer starts, and
  // not a scene's setting (Reset leaves it). Soft: four filtered taps, an edge
  // about three shadow-map texels wide. Hard: one filtered tap, an edge one
  // texel wide, for a quarter of the lookups. Auto: hard on a software
  // rasteriser, where shadow lookups are a large part of a frame, soft on a GPU.
  enum class ShadowFilter { Auto, Soft, Hard };
  static ShadowFilter shadowFilter;
  static bool HardShadows(bool softwareRenderer) {
    return shadowFilter == ShadowFilter::Hard || (shadowFilter == ShadowFilter::Auto && softwareRenderer);
  }
  // Whether small moving meshes are drawn grouped (one call for many, each
  // vertex reading its mesh's matrices from a slot); read every frame, and
  // not a scene's setting. Auto: grouped on a GPU, where the calls saved
  // cost more than the slot reads; one by one on a software rasteriser, where
  // every vertex's slot reads cost more than the calls they save.
  enum class GroupedDraws { Auto, On, Off };
  static GroupedDraws groupedDraws;
  static bool Grouped(bool softwareRenderer) {
    return groupedDraws == GroupedDraws::On || (groupedDraws == GroupedDraws::Auto && !softwareRenderer);
  }
  static void Reset();
  // The sky material every scene starts with.
  static std::shared_ptr<Material> DefaultSky();
};
