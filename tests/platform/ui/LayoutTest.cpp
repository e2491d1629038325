/*
 * Builds small widget trees, runs the layout pass over them and compares the resulting rectangles,
 * in canvas units, with sums worked out by hand. Groups place and size the children, LayoutElement
 * and Text supply preferred sizes, and ContentSizeFitter gives the container the height its
 * content needs. Settings are plain fields, so a test sets them first, rebuilds, and reads the
 * rectangles after that.
 */
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"
#include "platform/ui/UIWalker.h"

namespace {
Rect CanvasRectOf(RectTransform* rt) {
  Rect r;
  EXPECT_TRUE(UIWalker::CanvasRect(rt->gameObject(), r));
  return r;
}
}  // namespace

TEST_F(UITest, VerticalGroupStacksChildrenFromTheTop) {
  auto* list = Box("list", {0, 0}, {500, 1000});
  auto* g = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  g->padding = {10, 10, 20, 0};
  g->spacing = 5;
  g->childForceExpandWidth = false;
  g->childAlignment = TextAnchor::UpperCenter;
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i)
    rows[i] = Box("row" + std::to_string(i), {0, 0}, {100.0f + 100.0f * static_cast<float>(i), 50}, list->gameObject());
  rows[1]->gameObject()->SetActive(false);  // inactive rows take no room
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Below the top padding: 1000 - 20 - 50 = 930. Centred between the side paddings: 10 + (480 -
  // 100) / 2 = 200.
  EXPECT_EQ(CanvasRectOf(rows[0]), (Rect{200, 930, 100, 50}));
  // One spacing further down: 930 - 5 - 50 = 875. If the inactive row counted, y would be 820.
  EXPECT_EQ(CanvasRectOf(rows[2]), (Rect{100, 875, 300, 50}));
}

TEST_F(UITest, ControlledChildrenShareTheFreeSpace) {
  auto* bar = Box("bar", {0, 0}, {620, 100});
  auto* g = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->spacing = 20;
  g->childControlWidth = g->childControlHeight = true;
  auto* a = Box("a", {0, 0}, {999, 999}, bar->gameObject());
  auto* b = Box("b", {0, 0}, {1, 1}, bar->gameObject());
  b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  // 600 free: a wants 0 and b 100; each gets half of the other 500.
  EXPECT_EQ(CanvasRectOf(a), (Rect{0, 0, 250, 100}));
  // b starts after a's 250 and the spacing of 20, and gets 100 + 250.
  EXPECT_EQ(CanvasRectOf(b), (Rect{270, 0, 350, 100}));
  // Without expansion they take their preferred widths only.
  g->childForceExpandWidth = false;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  // a shrinks to 0 wide but the spacing after it stays, so b starts at 20. Only the width stopped
  // expanding; the height still fills the bar.
  EXPECT_EQ(CanvasRectOf(b), (Rect{20, 0, 100, 100}));
}

TEST_F(UITest, FitterGrowsContentWithItsRowsAndWrappedText) {
  auto* content = Box("content", {0, 0}, {400, 10}, nullptr, false);
  auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  g->childControlHeight = true;
  g->childControlWidth = true;
  g->spacing = 10;
  content->gameObject()->AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 4; ++i)
    Box("row", {0, 0}, {0, 0}, content->gameObject())->gameObject()->AddComponent<LayoutElement>()->preferredHeight =
        80;
  auto* label = Box("label", {0, 0}, {0, 0}, content->gameObject(), false)->gameObject()->AddComponent<Text>();
  label->fontSize = 40;
  label->text = "a label long enough to wrap onto more than one line here";
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // Measured at 400, the width the group gives the label, because the wrapped height depends on
  // it.
  float textHeight = label->Layout(400, 0).height;
  EXPECT_GT(label->Layout(400, 0).lines.size(), 1u);
  // Five children have four gaps between them.
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 4 * 80 + 4 * 10 + textHeight);
  Rect r = CanvasRectOf(label->gameObject()->GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(r.height, textHeight);
  EXPECT_FLOAT_EQ(r.width, 400);
  // Rebuilt every frame too: a new row shows up after the next frame.
  Box("row", {0, 0}, {0, 0}, content->gameObject())->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 80;
  Frame();
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 5 * 80 + 5 * 10 + textHeight);
}
