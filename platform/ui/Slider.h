#pragma once
#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

// A value between minValue and maxValue (0..1 by default); values written are
// clamped. The fill rectangle stretches from the start to the value; the handle
// sits at the value. Pressing or dragging along the slider sets the value.
class Slider : public ComponentT<Slider, Selectable> {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); raises onValueChanged on a change.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }
  // Moves the fill and handle rectangles to the value.
  void UpdateVisuals();

  bool WantsDrag() const override { return true; }
  void OnPointerDown(const PointerData& e) override;
  void OnDrag(const PointerData& e) override;
  void Start() override { UpdateVisuals(); }

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerData& e);
  float value_ = 0.0f;
};
