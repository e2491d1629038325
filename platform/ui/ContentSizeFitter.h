#pragma once
#include "platform/core/Component.h"

// Resizes its widget to what its layout group or text wants (a list's content
// growing with its rows). Applied when the layout is rebuilt.
class ContentSizeFitter : public ComponentT<ContentSizeFitter, Component> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
};
