#pragma once
#include "platform/core/Component.h"

// Sizes a layout group should give this widget (negative: not set).
class LayoutElement : public ComponentT<LayoutElement, Component> {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  // Left out of its parent's layout (placed by hand).
  bool ignoreLayout = false;
};
