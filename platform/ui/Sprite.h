#pragma once
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

// A picture for images: a texture and the part of it to show (uv, 0..1).
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect uv{0, 0, 1, 1};
  explicit operator bool() const { return static_cast<bool>(texture); }
};
