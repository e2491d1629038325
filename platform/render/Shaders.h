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
  // The lit program without what a draw does not use: fog (a density of 0
  // draws none) and, without fog, the texture (a material without one reads
  // white); with fog the texture is always read. Hard shadows, the software
  // rasteriser's level: one filtered shadow tap instead of four, and the
  // highlight's power from a short series instead of a logarithm.
  static const ShaderSource& Lit(bool fog, bool textured, bool hardShadows = false);
  static const ShaderSource& ShadowDepth();
  static const ShaderSource& Sky();
  // The sky with or without the sun's disc and glow (for a view the glow
  // cannot reach); a fast gradient, the software rasteriser's level, takes
  // the gradient's power from a square root (within 1/255 of the colour).
  static const ShaderSource& Sky(bool sun, bool fastGradient = false);
  static const ShaderSource& Unlit();
  static const ShaderSource& UI();
  // The UI program for a batch that uses `slots` (1, 2 or 4) of its texture
  // slots: it reads only those.
  static const ShaderSource& UISlots(int slots);
};
