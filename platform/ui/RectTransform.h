#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Layout rectangle of a widget relative to its parent's rectangle (in canvas units).
// Anchors and pivot are fractions of the parent's size and of this size.
class RectTransform : public ComponentT<RectTransform, Component> {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Rectangle in the parent's space, given the parent's rectangle.
  Rect RectIn(const Rect& parent) const {
    Vector2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vector2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vector2 size = (aMax - aMin) + sizeDelta;
    Vector2 anchorRef = aMin + (aMax - aMin) * pivot;
    Vector2 origin = anchorRef + anchoredPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
  }
  void SetSize(Vector2 size) {
    anchorMin = anchorMax = {0.5f, 0.5f};
    sizeDelta = size;
  }
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};
