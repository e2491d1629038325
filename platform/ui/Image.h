#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

// A coloured rectangle, optionally rounded, optionally showing a sprite, and
// optionally filled only in part (progress bars, meters).
class Image : public ComponentT<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Sprite sprite;
  float cornerRadius = 0.0f;  // canvas units
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0: fills from the left (or bottom); 1: from the right (or top).
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  void Populate(UIDrawList& out, const UINode& node) const override;

 private:
  float fillAmount_ = 1.0f;
};
