#include "platform/render/SkyClouds.h"

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace {
// One value in [0, 1) per lattice point, from an integer hash (no trigonometry).
float LatticeValue(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Smoothly interpolated value noise with `cells` lattice cells across the
// texture, wrapping at its edges, added into `sum` with `weight`.
void AddOctave(std::vector<float>& sum, int size, int cells, float weight, std::uint32_t seed) {
  std::vector<float> lattice(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x)
      lattice[static_cast<std::size_t>(y * cells + x)] =
          LatticeValue(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
  auto at = [&](int x, int y) { return lattice[static_cast<std::size_t>((y % cells) * cells + (x % cells))]; };
  for (int ty = 0; ty < size; ++ty) {
    const float fy = (static_cast<float>(ty) + 0.5f) * static_cast<float>(cells) / static_cast<float>(size);
    const int iy = static_cast<int>(fy);
    float wy = fy - static_cast<float>(iy);
    wy = wy * wy * (3.0f - 2.0f * wy);
    for (int tx = 0; tx < size; ++tx) {
      const float fx = (static_cast<float>(tx) + 0.5f) * static_cast<float>(cells) / static_cast<float>(size);
      const int ix = static_cast<int>(fx);
      float wx = fx - static_cast<float>(ix);
      wx = wx * wx * (3.0f - 2.0f * wx);
      const float bottom = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * wx;
      const float top = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * wx;
      sum[static_cast<std::size_t>(ty * size + tx)] += weight * (bottom + (top - bottom) * wy);
    }
  }
}
}  // namespace

const std::shared_ptr<Texture>& SkyClouds::Noise() {
  static const std::shared_ptr<Texture> clouds = [] {
    std::vector<float> sum(static_cast<std::size_t>(kSize) * kSize, 0.0f);
    AddOctave(sum, kSize, 26, 0.55f, 1);
    AddOctave(sum, kSize, 58, 0.3f, 2);
    AddOctave(sum, kSize, 122, 0.15f, 3);
    auto t = std::make_shared<Texture>(kSize, kSize);
    auto& px = t->pixels();
    for (std::size_t i = 0; i < sum.size(); ++i) {
      const float v = sum[i] < 0.0f ? 0.0f : (sum[i] > 1.0f ? 1.0f : sum[i]);
      const auto b = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
      px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = b;
      px[i * 4 + 3] = 255;
    }
    t->repeat = true;
    t->linearFilter = true;
    // Above the horizon a pixel spans well under a texel, and below a quarter
    // of the way up the clouds fade out: one level is enough, and a
    // software rasteriser filters one level at half the cost of two.
    t->mipmaps = false;
    return t;
  }();
  return clouds;
}
