#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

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

// A label's quads added at once land in the same batches, slots and vertices
// as added one by one: runs of one texture, solids between them, a batch that
// fills up, and quads already in the list before them.
TEST(UIDrawList, QuadsAddedAtOnceMatchQuadsAddedOneByOne) {
  Texture a(2, 2), b(2, 2), c(2, 2), d(2, 2), e(2, 2);
  const Texture* order[] = {&a, &a, nullptr, &b, &c, &c, &d, &e, &e, &a, &a, nullptr, &b, &e};
  std::vector<UIDrawList::Quad> quads;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    UIDrawList::Quad q;
    const auto x = static_cast<float>(i);
    ASSERT_TRUE(UIDrawList::MakeQuad(q, {x, 2.0f * x, 10, 12}, {0, 0, 1, 1}, {1, 0.5f, 0.25f, 1},
                                     order[i] ? UIDrawList::Glyph : UIDrawList::Solid, order[i]));
    quads.push_back(q);
  }
  UIDrawList one, all;
  for (UIDrawList* list : {&one, &all})
    list->AddQuad({0, 0, 5, 5}, {0, 0, 1, 1}, Color::White(), UIDrawList::Sprite, &d);
  for (const auto& q : quads) one.AddQuad(q);
  all.AddQuads(quads.data(), quads.size());
  ASSERT_EQ(all.vertices.size(), one.vertices.size());
  EXPECT_EQ(std::memcmp(all.vertices.data(), one.vertices.data(), one.vertices.size() * sizeof(UIVertex)), 0);
  ASSERT_EQ(all.batches.size(), one.batches.size());
  ASSERT_EQ(one.batches.size(), 2u);  // d a b c, then e a b
  for (std::size_t i = 0; i < one.batches.size(); ++i) {
    EXPECT_EQ(all.batches[i].firstIndex, one.batches[i].firstIndex) << i;
    EXPECT_EQ(all.batches[i].indexCount, one.batches[i].indexCount) << i;
    EXPECT_EQ(all.batches[i].used, one.batches[i].used) << i;
    for (int s = 0; s < UIBatch::kSlots; ++s) EXPECT_EQ(all.batches[i].textures[s], one.batches[i].textures[s]) << i;
  }
}
