#pragma once
#include "platform/core/Component.h"
#include "platform/ui/TextLayout.h"

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its widget in a column or a row, in sibling
// order, from the top (or left), with padding and spacing. With
// childControlWidth/Height it sets the children's sizes (their preferred size,
// plus an even share of the free space with childForceExpand); otherwise they
// keep their own sizes. Rebuilt every frame after Update, or at once with
// LayoutRebuilder::ForceRebuildLayoutImmediate.
class HorizontalOrVerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  virtual bool isVertical() const = 0;
  void LateUpdate() override;
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  bool isVertical() const override { return true; }
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  bool isVertical() const override { return false; }
};
