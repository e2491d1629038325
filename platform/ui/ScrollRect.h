#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

// A vertical list that the player drags. The content moves by the drag and is
// clamped so that its top never comes below the viewport's top and its bottom
// never above the viewport's bottom (content shorter than the view stays at
// the top). The viewport defaults to the scroll view's own rectangle.
class ScrollRect : public ComponentT<ScrollRect>, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool vertical = true;
  Event<Vector2> onValueChanged;

  // 1 at the top, 0 at the bottom (1 when everything fits).
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float t);
  // Pulls the content back inside its limits (after a layout change).
  void Clamp();

  bool WantsDrag() const override { return vertical; }
  void OnDrag(const PointerData& e) override;
  bool OnScroll(const PointerData& e, float pixels) override;
  void LateUpdate() override { Clamp(); }

 private:
  // Scrollable range: how far the content's top may rise above the view's top.
  bool Range(float& overflow, float& offset) const;
  void MoveBy(float canvasUnits);
};
