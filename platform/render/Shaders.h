#pragma once

// GLSL of the renderer's programs, written in the subset that both GLSL 3.30
// core and GLSL ES 3.00 accept; the backend puts the version line in front.
struct ShaderSource {
  const char* vertex;
  const char* fragment;
};

class Shaders {
 public:
  static const ShaderSource& Lit();
  static const ShaderSource& ShadowDepth();
  static const ShaderSource& Sky();
  static const ShaderSource& Unlit();
  static const ShaderSource& UI();
};
