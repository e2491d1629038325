#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

// How a surface is drawn: a shader, a colour, an optional texture and named
// float and colour properties ("_Rotation" of the sky, "_Glossiness", ...).
class Material {
 public:
  enum class Shader {
    Lit,       // one directional light, hemisphere ambient, soft shadow
    Unlit,     // colour × texture × vertex colour
    Sky,       // procedural gradient sky with sun and clouds; "_Rotation" turns it
    Particle,  // alpha-blended, vertex-coloured, no depth writes
  };

  explicit Material(Shader shader = Shader::Lit, const Color& color = Color::White());
  Material(const Material& other);

  Shader shader;
  Color color;
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureScale{1, 1};
  // Drawn after every opaque surface, back to front, blended.
  bool transparent = false;
  // Faces seen from both sides (the backboard glass, cloth).
  bool doubleSided = false;

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  void SetColor(const std::string& name, const Color& value);
  Color GetColor(const std::string& name, const Color& fallback = Color::White()) const;

  // A serial number: draws sort by it, so that order is the same every run.
  std::uint32_t id() const { return id_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::uint32_t id_;
};
