#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// The root of a tree of widgets drawn over the 3D view. Widgets are laid out
// in canvas units against a reference resolution (portrait 1080 × 1920) and
// scaled to the window: between matching its width (0) and its height (1).
class Canvas : public ComponentT<Canvas> {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  // Canvases draw (and take presses) in increasing order; later on top.
  int sortingOrder = 0;

  // Window pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's own rectangle in canvas units (origin bottom-left).
  Vector2 size() const;
  // Enabled canvases on active root objects, in drawing order.
  static std::vector<Canvas*> AllInOrder();
};
