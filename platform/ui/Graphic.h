#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/UIWalker.h"

// A visible widget. `color` is its own colour; `tint` is set by the button,
// toggle or slider that uses it as its target (pressed, disabled looks).
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Takes part in pointer hit tests.
  bool raycastTarget = true;
  Color tint = Color::White();

  // Appends the widget's quads for its node (rectangle in pixels, group opacity).
  virtual void Populate(UIDrawList& out, const UINode& node) const = 0;
  Color FinalColor(const UINode& node) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * node.alpha};
  }
};
