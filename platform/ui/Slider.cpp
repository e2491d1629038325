/*
 * Keeps a number within limits and shows it through the anchors of the fill and handle rectangles.
 * Presses and drags become a fraction of the slider's window rectangle, then a value through
 * set_value, which stores it and moves the visuals before it calls listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIWalker.h"

float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN compares false with every number, so comparing cannot bring it into range; it becomes the
  // lower limit.
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set_value(float v) {
  v = Clamp(v);
  if (v == value_) {
    // An equal value still refreshes the visuals, since the limits or direction may have changed;
    // listeners are not called.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    // At t = 0.3 a reversed slider fills 0.7 to 1 and has its handle at 0.7.
    fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : t;
  }
  if (RectTransform* handle = handleRect.get()) {
    float p = reversed ? 1.0f - t : t;
    handle->anchorMin[axis] = p;
    handle->anchorMax[axis] = p;
  }
}

void Slider::SetFromPointer(const PointerData& e) {
  if (!IsInteractable()) return;
  Rect r;
  if (!UIWalker::ScreenRect(gameObject(), r)) return;
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float t = horizontal ? (r.width > 0 ? (e.position.x - r.x) / r.width : 0.0f)
                       : (r.height > 0 ? (e.position.y - r.y) / r.height : 0.0f);
  // A pointer at x 150 on a slider from 100 to 300 gives 0.25, or 0.75 from right to left.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  set_normalizedValue(t);
}

void Slider::OnPointerDown(const PointerData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerData& e) { SetFromPointer(e); }
