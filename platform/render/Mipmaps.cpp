/*
 * Halves RGBA8 images by averaging and uploads the chain of smaller levels down to 1x1.
 * UploadBelow feeds each result of Half into the next call, so a 5x2 image gives 2x1 and then 1x1.
 */
#include "platform/render/Mipmaps.h"

#include <algorithm>

#include "platform/render/GL.h"

namespace Mipmaps {
std::vector<std::uint8_t> Half(const std::uint8_t* rgba, int width, int height, int& halfWidth, int& halfHeight) {
  halfWidth = std::max(1, width / 2);
  halfHeight = std::max(1, height / 2);
  std::vector<std::uint8_t> out;
  if (!rgba || width <= 0 || height <= 0) {
    halfWidth = halfHeight = 0;
    return out;
  }
  out.resize(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::uint8_t* dst = out.data();
  for (int y = 0; y < halfHeight; ++y) {
    const std::uint8_t* row0 = rgba + static_cast<std::size_t>(std::min(2 * y, height - 1)) * stride;
    // With a height of 1 the clamp makes both rows row 0, so the average stays inside the image.
    const std::uint8_t* row1 = rgba + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * stride;
    for (int x = 0; x < halfWidth; ++x) {
      const std::size_t a = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
      const std::size_t b = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
      // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11 where 43 / 4
      // would give 10.
      for (int c = 0; c < 4; ++c)
        *dst++ = static_cast<std::uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
    }
  }
  return out;
}

void UploadBelow(const std::uint8_t* rgba, int width, int height) {
  std::vector<std::uint8_t> level;
  const std::uint8_t* src = rgba;
  int w = width, h = height;
  for (GLint n = 1; src && (w > 1 || h > 1); ++n) {
    int hw = 0, hh = 0;
    std::vector<std::uint8_t> next = Half(src, w, h, hw, hh);
    gl::TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, hw, hh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    // `level` must own the pixels `src` points at, because `next` is destroyed at the end of this
    // pass.
    level.swap(next);
    src = level.data();
    w = hw;
    h = hh;
  }
}
}  // namespace Mipmaps
