/*
 * Keeps the scene-wide sky, ambient and fog values in static members, with Reset putting back
 * those a scene may change. The restore callback calls Reset and then also returns the shadow
 * filter and grouping choices to Auto, since Reset leaves them alone.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/EngineState.h"

Color RenderSettings::ambientSkyColor = Color::Hex(0xB8D4F0);
Color RenderSettings::ambientGroundColor = Color::Hex(0x6B5A4A);
float RenderSettings::ambientIntensity = 0.55f;
Color RenderSettings::fogColor = Color::Hex(0xC9DDF0);
float RenderSettings::fogDensity = 0.0f;
RenderSettings::ShadowFilter RenderSettings::shadowFilter = RenderSettings::ShadowFilter::Auto;
RenderSettings::GroupedDraws RenderSettings::groupedDraws = RenderSettings::GroupedDraws::Auto;

std::shared_ptr<Material>& RenderSettings::skybox() {
  static std::shared_ptr<Material> sky = DefaultSky();
  return sky;
}

std::shared_ptr<Material> RenderSettings::DefaultSky() {
  auto m = std::make_shared<Material>(Material::Shader::Sky);
  m->SetColor("_SkyTint", Color::Hex(0x4A90D9));
  m->SetColor("_HorizonColor", Color::Hex(0xD8E8F5));
  m->SetColor("_GroundColor", Color::Hex(0x8C8270));
  m->SetFloat("_Rotation", 0.0f);
  m->SetFloat("_Exposure", 1.0f);
  m->SetFloat("_Clouds", 0.5f);
  return m;
}

namespace {
// The constant exists so that its initialiser registers the callback during static initialisation.
[[maybe_unused]] const bool kRestored = EngineState::AddRestore([] {
  RenderSettings::Reset();
  RenderSettings::shadowFilter = RenderSettings::ShadowFilter::Auto;
  RenderSettings::groupedDraws = RenderSettings::GroupedDraws::Auto;
});
}  // namespace

// The colours and numbers repeat the initialisers above: change both together, or the first scene
// will start differently from later ones.
void RenderSettings::Reset() {
  skybox() = DefaultSky();
  ambientSkyColor = Color::Hex(0xB8D4F0);
  ambientGroundColor = Color::Hex(0x6B5A4A);
  ambientIntensity = 0.55f;
  fogColor = Color::Hex(0xC9DDF0);
  fogDensity = 0.0f;
}
