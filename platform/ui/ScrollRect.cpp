/*
 * Moves a content rectangle vertically against its view and keeps it within its limits. Drags and
 * wheel steps arrive in window pixels, are divided by the canvas scale and go through MoveBy;
 * Range measures both rectangles in canvas units, y up, for the clamping and the normalized
 * position.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIWalker.h"

bool ScrollRect::Range(float& overflow, float& offset) const {
  RectTransform* c = content.get();
  if (!c) return false;
  const GameObject* view = viewport ? viewport->gameObject() : gameObject();
  Rect v, r;
  if (!UIWalker::CanvasRect(view, v) || !UIWalker::CanvasRect(c->gameObject(), r)) return false;
  overflow = std::max(0.0f, r.height - v.height);
  offset = r.yMax() - v.yMax();  // 0 at the top, overflow at the bottom
  return true;
}

void ScrollRect::MoveBy(float units) {
  if (RectTransform* c = content.get()) {
    c->anchoredPosition.y += units;
    Clamp();
    // Runs after the clamp, so listeners get the corrected position, even when the clamp undid the
    // move.
    onValueChanged.Invoke({0.0f, verticalNormalizedPosition()});
  }
}

void ScrollRect::Clamp() {
  float overflow = 0, offset = 0;
  if (!Range(overflow, offset)) return;
  // With a view 300 high and content 500 high, overflow is 200; an offset of 230 then lowers the
  // content by 30.
  float clamped = Mathf::Clamp(offset, 0.0f, overflow);
  if (clamped != offset) content->anchoredPosition.y += clamped - offset;
}

float ScrollRect::verticalNormalizedPosition() const {
  float overflow = 0, offset = 0;
  if (!Range(overflow, offset) || overflow <= 0.0f) return 1.0f;
  return 1.0f - Mathf::Clamp01(offset / overflow);
}

void ScrollRect::set_verticalNormalizedPosition(float t) {
  float overflow = 0, offset = 0;
  if (!Range(overflow, offset)) return;
  float target = (1.0f - Mathf::Clamp01(t)) * overflow;
  content->anchoredPosition.y += target - offset;
  Clamp();
}

void ScrollRect::OnDrag(const PointerData& e) {
  if (vertical && e.scale > 0.0f) MoveBy(e.delta.y / e.scale);
}

bool ScrollRect::OnScroll(const PointerData& e, float pixels) {
  if (!vertical || e.scale <= 0.0f) return false;
  // Wheel up shows what is above: the content moves down.
  MoveBy(-pixels / e.scale);
  return true;
}
