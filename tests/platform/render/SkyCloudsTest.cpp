#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/SkyClouds.h"
#include "platform/render/Texture.h"

// The sky reads the texture repeated across its cloud plane: a seam at the
// edges would show as a straight line through the clouds, and a flat or
// clipped texture as a sky with no clouds or all cloud.
TEST(SkyClouds, NoiseWrapsWithoutSeamsAndSpansTheCloudThresholds) {
  const Texture& t = *SkyClouds::Noise();
  ASSERT_EQ(t.width(), SkyClouds::kSize);
  ASSERT_EQ(t.height(), SkyClouds::kSize);
  EXPECT_TRUE(t.repeat);
  const int n = SkyClouds::kSize;
  auto value = [&](int x, int y) { return static_cast<int>(t.pixels()[static_cast<std::size_t>(y * n + x) * 4]); };
  // Steps across the wrap are no larger than steps inside the texture.
  int inner = 0, across = 0;
  for (int i = 0; i < n; ++i) {
    inner = std::max({inner, std::abs(value(1, i) - value(0, i)), std::abs(value(i, 1) - value(i, 0))});
    across = std::max({across, std::abs(value(0, i) - value(n - 1, i)), std::abs(value(i, 0) - value(i, n - 1))});
  }
  EXPECT_LE(across, inner + 8) << "a seam where the texture repeats";
  // Clouds begin at 0.45 and are full at 0.75 of the sum: both must occur.
  int below = 0, above = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      below += value(x, y) < 0.45 * 255;
      above += value(x, y) > 0.75 * 255;
    }
  EXPECT_GT(below, n * n / 5) << "clear sky between clouds";
  EXPECT_GT(above, n * n / 200) << "thick cloud somewhere";
  EXPECT_EQ(SkyClouds::Noise().get(), &t) << "built once";
}
