#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A directional light shining along its object's forward axis. The first
// enabled light found lights the scene; it also casts the soft shadow.
class Light : public ComponentT<Light> {
 public:
  Color color = Color::Hex(0xFFF4E0);
  float intensity = 1.0f;
  float shadowStrength = 0.6f;

  static Light* Sun();
  Vector3 direction() const;
};
