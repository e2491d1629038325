/*
 * Checks the step that makes one mipmap level from the level above, on RGBA images small enough to
 * work out by hand. A generated image goes through Mipmaps::Half, and each output byte is compared
 * with an average computed here from the same source bytes. Missing or zero-sized input must give
 * an empty result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/Mipmaps.h"

namespace {
// Bytes wrap at 256: in the 1x8 case row 4 starts again at 0. The expected averages are taken from
// the stored bytes, so this does no harm.
std::vector<std::uint8_t> Image(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        px[static_cast<std::size_t>((y * w + x) * 4 + c)] = static_cast<std::uint8_t>(x * 16 + y * 64 + c);
  return px;
}
}  // namespace

// Each level halves each side (at least 1) and averages the 2x2 block above,
// rounded; an odd last row or column averages with itself.
TEST(MipmapsTest, HalfAveragesBlocksAndKeepsSidesAtLeastOne) {
  struct Case {
    int w, h, hw, hh;
  } cases[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 8, 1, 4}, {8, 1, 4, 1}, {1, 1, 1, 1}, {3, 3, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
    auto src = Image(k.w, k.h);
    int hw = -1, hh = -1;
    auto out = Mipmaps::Half(src.data(), k.w, k.h, hw, hh);
    ASSERT_EQ(hw, k.hw);
    ASSERT_EQ(hh, k.hh);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(hw * hh * 4));
    // The clamp acts when a side is 1: for 1x8, column 1 becomes column 0.
    auto at = [&](int x, int y, int c) {
      x = std::min(x, k.w - 1), y = std::min(y, k.h - 1);
      return static_cast<int>(src[static_cast<std::size_t>((y * k.w + x) * 4 + c)]);
    };
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum =
              at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
          // In the 4x4 case the first byte averages 0, 16, 64 and 80: (160 + 2) / 4 = 40.
          EXPECT_EQ(out[static_cast<std::size_t>((y * hw + x) * 4 + c)], (sum + 2) / 4) << x << "," << y << " c" << c;
        }
  }
}

TEST(MipmapsTest, HalfOfNothingIsEmpty) {
  int hw = -1, hh = -1;
  EXPECT_TRUE(Mipmaps::Half(nullptr, 4, 4, hw, hh).empty());
  EXPECT_EQ(hw, 0);
  std::vector<std::uint8_t> px(16);
  EXPECT_TRUE(Mipmaps::Half(px.data(), 0, 4, hw, hh).empty());
}
