/*
 * Drives sliders, toggles, scroll views and labels through their setters and through simulated
 * pointer events, then checks values, reported changes and geometry. Events pushed to Input take
 * effect when a frame is ticked, so each push is followed by one before the result is read.
 * Pointer positions are window pixels while widgets are laid out in canvas units, two to a pixel
 * at the fixture's scale of 0.5. The label test runs no frame and calls Populate directly on a
 * hand-made node.
 */
#include <cstring>

#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFixture.h"

TEST_F(UITest, SliderClampsRoundsAndReportsChanges) {
  auto* s = Box("s", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  // The cases run in order on one slider, so whether a case reports a change depends on the one
  // before it: NaN becomes 0 while the value is already 0, and nothing is reported.
  struct Case {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f}};
  for (auto& c : cases) {
    s->set_value(c.in);
    EXPECT_EQ(s->value(), c.out) << c.in;
  }
  // Only real changes are reported: 0.25, 1, 0.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.0f}));
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  s->set_value(3.6f);
  EXPECT_EQ(s->value(), 4.0f);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
  // Still clamped to maxValue, but silent: the count stays at four, the fourth being the 4 set
  // above.
  s->SetValueWithoutNotify(12);
  EXPECT_EQ(s->value(), 10.0f);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(UITest, SliderFillFollowsValueAndPointerSetsIt) {
  auto* rt = Box("s", {100, 100}, {400, 40});
  auto* fill = Box("fill", {0, 0}, {0, 0}, rt->gameObject());
  auto* s = rt->gameObject()->AddComponent<Slider>();
  s->fillRect = fill;
  s->set_value(0.3f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
  EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
  // Press at a quarter of the track, drag to beyond its end.
  Input::Push({PointerEvent::Kind::Press, {50 + 50, 60}});
  Frame();
  // The track spans 100 to 500 canvas units, which is 50 to 250 px, so a press at 100 px gives
  // (100 - 50) / 200 = 0.25.
  EXPECT_NEAR(s->value(), 0.25f, 1e-5f);
  Input::Push({PointerEvent::Kind::Move, {400, 60}});
  Frame();
  EXPECT_EQ(s->value(), 1.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  Input::Push({PointerEvent::Kind::Release, {400, 60}});
  Frame();
}

TEST_F(UITest, ToggleFlipsOnClickAndReportsEveryChange) {
  auto* rt = Box("t", {0, 0}, {100, 100});
  auto* tick = Box("tick", {25, 25}, {50, 50}, rt->gameObject())->gameObject()->GetComponent<Image>();
  // The tick covers the middle of the box, where the taps land at canvas (50, 50). Taking it out
  // of raycasts leaves the toggle's own image to be hit.
  tick->raycastTarget = false;
  auto* t = rt->gameObject()->AddComponent<Toggle>();
  t->graphic = tick;
  std::vector<bool> seen;
  t->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  Tap({25, 25});
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(tick->enabled());
  Tap({25, 25});
  EXPECT_TRUE(t->isOn());
  t->set_isOn(true);  // no change, no event
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(tick->enabled());
  t->interactable = false;
  Tap({25, 25});
  EXPECT_FALSE(t->isOn());
  // Just the first two taps reported: the repeated value, the silent setter and the tap while not
  // interactable added nothing.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UITest, ScrollRectDragsAndClampsItsContent) {
  auto* view = Box("view", {0, 0}, {400, 600});
  auto* content = Box("content", {0, 0}, {400, 1500}, view->gameObject());
  // Anchored and pivoted at the top left, the content's anchoredPosition.y is the distance
  // scrolled: 0 at the top, 1500 - 600 = 900 at the bottom.
  content->anchorMin = content->anchorMax = {0, 1};
  content->pivot = {0, 1};
  content->anchoredPosition = {0, 0};
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  // Drag up by 200 px = 400 canvas units.
  Input::Push({PointerEvent::Kind::Press, {100, 100}});
  Frame();
  Input::Push({PointerEvent::Kind::Move, {100, 300}});
  Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 400.0f / 900.0f, 1e-5f);
  // Far beyond the end: clamped at the bottom.
  Input::Push({PointerEvent::Kind::Move, {100, 900}});
  Frame();
  Input::Push({PointerEvent::Kind::Release, {100, 900}});
  Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 900.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->set_verticalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
  // Content shorter than the view stays at the top.
  content->sizeDelta.y = 300;
  content->anchoredPosition.y = 150;
  // The fields were written directly and no frame has run since, so the clamp is asked for
  // explicitly.
  scroll->Clamp();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

// A label's glyph quads are kept from one draw to the next: every input of
// them must still show in the next draw.
TEST_F(UITest, ALabelsQuadsFollowItsTextTintOutlineAndPlace) {
  auto* label = Box("Label", {10, 10}, {300, 80}, nullptr, false)->gameObject()->AddComponent<Text>();
  label->text = "Hi";
  UINode node{label->gameObject(), nullptr, {20, 30, 150, 40}, 0.5f, 1.0f, true, true, 0};
  // Each call fills a new list, so the quad counts start from zero.
  auto draw = [&] {
    UIDrawList list;
    label->Populate(list, node);
    return list;
  };
  const UIDrawList first = draw();
  ASSERT_EQ(first.quadCount(), 2);
  EXPECT_EQ(std::memcmp(first.vertices.data(), draw().vertices.data(), first.vertices.size() * sizeof(UIVertex)), 0);

  node.rect.x += 10;
  EXPECT_FLOAT_EQ(draw().vertices[0].position.x, first.vertices[0].position.x + 10);
  node.alpha = 0.5f;
  EXPECT_EQ(draw().vertices[0].color >> 24, UIDrawList::Pack({1, 1, 1, 0.5f}) >> 24);
  node.alpha = 1.0f;
  // Draws once with the opacity restored, so that the tint is the one change the next draw has to
  // notice.
  draw();
  label->tint = {1, 0, 0, 1};
  EXPECT_EQ(draw().vertices[0].color, UIDrawList::Pack({1, 0, 0, 1}));
  label->text = "Hi!";
  EXPECT_EQ(draw().quadCount(), 3);
  label->outline = true;
  EXPECT_EQ(draw().quadCount(), 6);
  label->fontSize = 80;
  EXPECT_GT(draw().vertices[0].halfSize.x, first.vertices[0].halfSize.x * 1.5f);
}
