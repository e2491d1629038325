#pragma once
#include <cstdint>
#include <vector>

// Mipmap levels made on the CPU. The software rasteriser makes them with a blit
// whose shaders it compiles on first use, tens of milliseconds of a start; this
// makes the same 2x2 box average.
namespace Mipmaps {
// The level below an RGBA8 image of width x height (each side halved, at least
// 1): every pixel the rounded average of the 2x2 block above it (at an odd
// last row or column, of the block clamped to the image).
std::vector<std::uint8_t> Half(const std::uint8_t* rgba, int width, int height, int& halfWidth, int& halfHeight);

// Uploads levels 1 and on of the texture bound to GL_TEXTURE_2D, level 0 being
// `rgba` (already uploaded).
void UploadBelow(const std::uint8_t* rgba, int width, int height);
}  // namespace Mipmaps
