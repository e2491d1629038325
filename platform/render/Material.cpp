/*
 * Keeps a material's named properties and gives each constructed material, copies included, its
 * own serial number, counting from 1.
 */
#include "platform/render/Material.h"

namespace {
std::uint32_t NextId() {
  static std::uint32_t id = 0;
  return ++id;
}
}  // namespace

Material::Material(Shader s, const Color& c) : shader(s), color(c), id_(NextId()) {}

// Every field but id_ is copied; mainTexture is a shared pointer, so both materials use the same
// texture object.
Material::Material(const Material& o)
    : shader(o.shader),
      color(o.color),
      mainTexture(o.mainTexture),
      mainTextureScale(o.mainTextureScale),
      transparent(o.transparent),
      doubleSided(o.doubleSided),
      floats_(o.floats_),
      colors_(o.colors_),
      id_(NextId()) {}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
  if (name == "_Color") color = value;
  colors_[name] = value;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
  // Read from the field, not the map, so a direct write to color is seen here too.
  if (name == "_Color") return color;
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}
