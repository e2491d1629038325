#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"

// Widgets with up to four textures share one draw; the fifth starts the next,
// and every quad names its texture's slot in its mode.
TEST(UIDrawList, QuadsShareABatchOfFourTexturesInDrawingOrder) {
  Texture a(2, 2), b(2, 2), c(2, 2), d(2, 2), e(2, 2);
  UIDrawList list;
  const Rect r{0, 0, 10, 10}, uv{0, 0, 1, 1};
  auto slotOf = [&](int quad) {
    float m = list.vertices.at(static_cast<std::size_t>(quad) * 4).mode;
    return static_cast<int>(m) / 4;
  };
  auto kindOf = [&](int quad) {
    return static_cast<int>(list.vertices.at(static_cast<std::size_t>(quad) * 4).mode) % 4;
  };
  list.AddQuad(r, uv, Color::White(), UIDrawList::Solid, nullptr);  // 0
  list.AddQuad(r, uv, Color::White(), UIDrawList::Glyph, &a);       // 1
  list.AddQuad(r, uv, Color::White(), UIDrawList::Sprite, &b);      // 2
  list.AddQuad(r, uv, Color::White(), UIDrawList::Glyph, &a);       // 3: a again
  list.AddQuad(r, uv, Color::White(), UIDrawList::Sprite, &c);      // 4
  list.AddQuad(r, uv, Color::White(), UIDrawList::Sprite, &d);      // 5
  list.AddQuad(r, uv, Color::White(), UIDrawList::Solid, nullptr);  // 6: solid joins
  list.AddQuad(r, uv, Color::White(), UIDrawList::Sprite, &e);      // 7: fifth texture
  list.AddQuad(r, uv, Color::White(), UIDrawList::Glyph, &a);       // 8: a, in the new batch
  list.AddQuad(r, uv, {1, 1, 1, 0}, UIDrawList::Sprite, &b);        // invisible: dropped
  ASSERT_EQ(list.quadCount(), 9);
  ASSERT_EQ(list.batches.size(), 2u);
  const UIBatch& first = list.batches[0];
  EXPECT_EQ(first.used, 4);
  EXPECT_EQ(first.textures[0], &a);
  EXPECT_EQ(first.textures[3], &d);
  EXPECT_EQ(first.firstIndex, 0u);
  EXPECT_EQ(first.indexCount, 7u * 6u);
  const UIBatch& second = list.batches[1];
  EXPECT_EQ(second.firstIndex, 7u * 6u);
  EXPECT_EQ(second.indexCount, 2u * 6u);
  EXPECT_EQ(second.used, 2);
  EXPECT_EQ(second.textures[0], &e);
  EXPECT_EQ(second.textures[1], &a);
  const int slots[] = {0, 0, 1, 0, 2, 3, 0, 0, 1};
  const int kinds[] = {0, 1, 2, 1, 2, 2, 0, 2, 1};
  for (int q = 0; q < 9; ++q) {
    EXPECT_EQ(slotOf(q), slots[q]) << "quad " << q;
    EXPECT_EQ(kindOf(q), kinds[q]) << "quad " << q;
  }
}
