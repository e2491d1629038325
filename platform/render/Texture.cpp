/*
 * Keeps an image as bytes, bottom row first, and converts colours to those bytes and back. A new
 * texture is filled with opaque white; Load and Checker overwrite that fill, while White hands
 * every caller the same single pixel. Writes here touch memory only and don't call MarkChanged, so
 * whoever edits a texture after its upload has to call it.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"

namespace {
// Clamping comes first so the cast can't overflow; the added half rounds to nearest, so 0.5 gives
// 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  pixels_.assign(
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(channels()), 255);
}

Texture::~Texture() { GpuResources::ReleaseTexture(gpuId, gpuContext); }

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The 4 has stb_image expand grey or RGB files to RGBA, the layout the row copy below counts on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture could not be read: " + path);
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h);
  // Rows bottom-up, as GL reads them.
  for (int y = 0; y < h; ++y)
    std::copy(data + static_cast<std::ptrdiff_t>(y) * w * 4, data + static_cast<std::ptrdiff_t>(y + 1) * w * 4,
              t->pixels_.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4);
  stbi_image_free(data);
  return t;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b) {
  auto t = std::make_shared<Texture>(size, size);
  // Whole pixels per cell, at least 1. A size of 64 with 10 cells gives 6, so an eleventh, 4
  // pixels wide, fills the rest.
  int cell = std::max(1, size / std::max(1, cells));
  for (int y = 0; y < t->height_; ++y)
    for (int x = 0; x < t->width_; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static auto white = std::make_shared<Texture>(1, 1);
  return white;
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                  static_cast<std::size_t>(channels());
  if (format_ == Format::R8) {
    // One-channel textures store alpha alone; GetPixel returns it with white.
    pixels_[i] = ToByte(c.a);
    return;
  }
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  // Reads outside the image take the nearest edge pixel, whereas SetPixel ignores writes there.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                  static_cast<std::size_t>(channels());
  if (format_ == Format::R8) return {1, 1, 1, pixels_[i] / 255.0f};
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}
