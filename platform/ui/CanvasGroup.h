#pragma once
#include "platform/core/Component.h"

// Opacity and input flags for a widget and everything under it. Opacity multiplies
// down the tree; a group that does not accept input (or sits under one that does
// not) makes its widgets ignore presses; one that does not block hits lets presses
// fall through to what lies behind.
class CanvasGroup : public ComponentT<CanvasGroup, Component> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // When set, groups above this one do not affect it.
  bool ignoreParentGroups = false;
};
