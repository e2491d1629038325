#pragma once
#include <memory>

class Texture;

// The sky's cloud layer as a texture: three octaves of value noise (0.55, 0.3
// and 0.15 of the sum), wrapping in both directions, so that the sky shader
// reads one filtered texel where it would otherwise evaluate the noise.
class SkyClouds {
 public:
  // Cloud-plane units one repeat of the texture spans; the octaves have 26, 58
  // and 122 cells across it (1.3, 2.9 and 6.1 cells a unit).
  static constexpr float kPeriod = 20.0f;
  static constexpr int kSize = 256;
  // Built on first use; the same texture afterwards.
  static const std::shared_ptr<Texture>& Noise();
};
