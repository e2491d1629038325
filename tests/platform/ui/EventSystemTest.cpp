/*
 * Drives widgets with simulated pointer events and checks where they land on screen and which
 * button gets the click. Boxes are laid out in canvas units while taps are in window pixels, and
 * the fixture's window shows the canvas at half size, so a tap at (100, 100) hits canvas (200,
 * 200). Pushed input waits until a frame handles it, so results are read after Tap or Frame.
 * Drawing order, canvas groups and the button's own state together decide who receives a press.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIFixture.h"
#include "platform/ui/UIWalker.h"

namespace {
// Counts the clicks of the button it watches. The handler keeps a pointer to this object, so it
// must stay in place for as long as the button can be pressed.
struct Clicks {
  int n = 0;
  void Watch(Button* b) {
    b->onClick.Subscribe([this] { ++n; });
  }
};
}  // namespace

TEST_F(UITest, CanvasScalesReferenceResolutionToWindow) {
  auto* rt = Box("b", {100, 200}, {300, 400});
  Rect r;
  ASSERT_TRUE(UIWalker::ScreenRect(rt->gameObject(), r));
  EXPECT_EQ(r, (Rect{50, 100, 150, 200}));
  // A window twice as wide keeps the scale between the two ratios.
  Screen::SetSize(1080, 960);
  // The width ratio has gone from 0.5 to 1 while the height ratio stays 0.5. The scale is their
  // geometric mean, sqrt(1 * 0.5), about 0.707.
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), std::sqrt(0.5f), 1e-5f);
}

TEST_F(UITest, TransformOffsetAndScaleMoveTheWidget) {
  auto* rt = Box("b", {100, 100}, {200, 100});
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {200, 150};  // centre
  rt->transform()->set_localPosition({20, -10, 0});
  rt->transform()->set_localScale({2, 1, 1});
  Rect r;
  ASSERT_TRUE(UIWalker::CanvasRect(rt->gameObject(), r));
  // The offset moves the centre from (200, 150) to (220, 140) and the scale makes the width 400.
  // Around the centred pivot that puts the left edge at 220 - 200 = 20 and the top at 140 - 50 =
  // 90.
  EXPECT_EQ(r, (Rect{20, 90, 400, 100}));
}

TEST_F(UITest, PressGoesToTheTopmostButton) {
  auto* back = Box("back", {0, 0}, {400, 400})->gameObject()->AddComponent<Button>();
  auto* front = Box("front", {100, 100}, {200, 200})->gameObject()->AddComponent<Button>();
  Clicks b, f;
  b.Watch(back);
  f.Watch(front);
  Tap({100, 100});  // canvas (200, 200): both overlap, front drawn last
  EXPECT_EQ(f.n, 1);
  EXPECT_EQ(b.n, 0);
  Tap({25, 25});  // only the back one
  EXPECT_EQ(b.n, 1);
  Tap({400, 800});  // nothing there
  EXPECT_EQ(b.n + f.n, 2);
}

TEST_F(UITest, GroupsDecideWhetherPressesReachWidgets) {
  // A button behind a panel that holds a button of its own.
  auto* behind = Box("behind", {0, 0}, {600, 600})->gameObject()->AddComponent<Button>();
  auto* panel = Box("panel", {0, 0}, {600, 600});
  auto* inner = Box("inner", {100, 100}, {300, 300}, panel->gameObject())->gameObject()->AddComponent<Button>();
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Clicks b, i;
  b.Watch(behind);
  i.Watch(inner);
  Vector2 p{100, 100};  // canvas (200, 200), over everything

  // The numbers are the clicks expected on each button. The last column is true in all rows,
  // because where the panel lets the pointer through it still meets the button behind; that is why
  // the check after the loop switches that button off.
  struct Case {
    const char* what;
    bool interactable, blocks;
    int inner, behind;
    bool over;
  } cases[] = {
      {"visible panel", true, true, 1, 0, true},
      {"group that does not block hits lets presses through", true, false, 0, 1, true},
      {"fading group swallows presses", false, true, 0, 0, true},
      {"hidden panel", false, false, 0, 1, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocks;
    b.n = i.n = 0;
    Tap(p);
    EXPECT_EQ(i.n, c.inner);
    EXPECT_EQ(b.n, c.behind);
    EXPECT_EQ(EventSystem::IsPointerOverAnyWidget(p), c.over);
  }
  // Nothing behind: a hidden panel leaves the pointer over no widget.
  behind->gameObject()->SetActive(false);
  EXPECT_FALSE(EventSystem::IsPointerOverAnyWidget(p));
}

TEST_F(UITest, NestedGroupsCombineAndIgnoreParentGroupsResets) {
  auto* outer = Box("outer", {0, 0}, {600, 600}, nullptr, false);
  outer->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  auto* mid = Box("mid", {0, 0}, {600, 600}, outer->gameObject(), false);
  auto* midGroup = mid->gameObject()->AddComponent<CanvasGroup>();
  auto* button = Box("button", {100, 100}, {200, 200}, mid->gameObject())->gameObject()->AddComponent<Button>();
  Clicks c;
  c.Watch(button);
  Tap({100, 100});
  EXPECT_EQ(c.n, 0) << "an outer group that refuses input disables everything below";
  EXPECT_FALSE(button->IsInteractable());
  // Cuts mid and what is below it off from the outer group. The group on mid accepts input itself,
  // so the button works again.
  midGroup->ignoreParentGroups = true;
  Tap({100, 100});
  EXPECT_EQ(c.n, 1);
}

TEST_F(UITest, InteractableFollowsGroupsAddedMovedAndDestroyed) {
  auto* button = Box("button", {100, 100}, {200, 200})->gameObject()->AddComponent<Button>();
  auto* locked = Box("locked", {0, 0}, {600, 600}, nullptr, false);
  locked->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_TRUE(button->IsInteractable());
  // A group added on the button's own object counts from the next question on.
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->interactable = false;
  // No frame runs between the change and the question, so an answer remembered from before would
  // be wrong here.
  EXPECT_FALSE(button->IsInteractable());
  own->interactable = true;
  EXPECT_TRUE(button->IsInteractable());
  // Moved under a refusing group, then out again.
  button->transform()->SetParent(locked->transform(), true);
  EXPECT_FALSE(button->IsInteractable());
  // The flag sits on the button's own group, and that is enough to shut out the refusing parent
  // above it.
  own->ignoreParentGroups = true;
  EXPECT_TRUE(button->IsInteractable());
  own->ignoreParentGroups = false;
  button->transform()->SetParent(nullptr, true);
  EXPECT_TRUE(button->IsInteractable());
  // A group on its way out no longer counts, nor once it is gone.
  button->transform()->SetParent(locked->transform(), true);
  CanvasGroup* lock = locked->gameObject()->GetComponent<CanvasGroup>();
  Object::Destroy(lock);
  // Destroy takes the component away only at the next frame, as the null check below shows, but
  // the doomed group must stop counting at once.
  EXPECT_TRUE(button->IsInteractable());
  Frame();
  EXPECT_EQ(locked->gameObject()->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_TRUE(button->IsInteractable());
}

TEST_F(UITest, ClickNeedsReleaseOverTheSameButton) {
  auto* a = Box("a", {0, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  auto* b = Box("b", {400, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  Clicks ca, cb;
  ca.Watch(a);
  cb.Watch(b);
  Input::Push({PointerEvent::Kind::Press, {50, 50}});
  Frame();
  EXPECT_EQ(EventSystem::pressedObject(), a->gameObject());
  Input::Push({PointerEvent::Kind::Move, {250, 50}});
  Frame();
  // Pixel (250, 50) is canvas (500, 100), inside b. The press began on a, so neither button is
  // clicked.
  Input::Push({PointerEvent::Kind::Release, {250, 50}});
  Frame();
  EXPECT_EQ(ca.n + cb.n, 0);
  // The release clears the pressed object even when no click comes of it, so nothing carries over
  // to the next press.
  EXPECT_EQ(EventSystem::pressedObject(), nullptr);
  // A press and release in one frame (a quick tap) is a click.
  Input::Push({PointerEvent::Kind::Press, {50, 50}});
  Input::Push({PointerEvent::Kind::Release, {50, 50}});
  Frame();
  EXPECT_EQ(ca.n, 1);
}

TEST_F(UITest, DisabledButtonAndDisabledImageTakeNoClicks) {
  auto* rt = Box("a", {0, 0}, {200, 200});
  auto* button = rt->gameObject()->AddComponent<Button>();
  Clicks c;
  c.Watch(button);
  button->interactable = false;
  Tap({50, 50});
  EXPECT_EQ(c.n, 0);
  Frame();
  EXPECT_EQ(rt->gameObject()->GetComponent<Image>()->tint, button->colors.disabled);
  button->interactable = true;
  rt->gameObject()->GetComponent<Image>()->raycastTarget = false;
  Tap({50, 50});
  // The button itself is interactable again at this point, so only the graphic's raycastTarget can
  // be stopping the click.
  EXPECT_EQ(c.n, 0) << "a button whose graphic takes no hits cannot be pressed";
}

TEST_F(UITest, SmallButtonsGetAFingerSizedTarget) {
  // 20 × 20 canvas units = 10 × 10 pixels; the target grows to 48 px.
  auto* button = Box("tiny", {200, 200}, {20, 20})->gameObject()->AddComponent<Button>();
  Clicks c;
  c.Watch(button);
  // The button spans pixels 100 to 110, so its centre is 105. A tap 20 px away misses the 5 px
  // that are drawn but lies within half the target, 24 px.
  Tap({105 + 20, 105});  // 20 px right of the centre
  EXPECT_EQ(c.n, 1);
  Tap({105 + 30, 105});  // beyond 24 px
  EXPECT_EQ(c.n, 1);
  // Plain images keep their own size.
  Box("dot", {600, 600}, {20, 20});
  // The same 20 px from the centre, 305, that hit the button above misses the image, which reaches
  // only 5 px.
  EXPECT_FALSE(EventSystem::IsPointerOverAnyWidget({305 + 20, 305}));
}
