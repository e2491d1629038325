#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class Image;
class Slider;

// The power meter's colours: the fill warms from green through yellow and orange as it
// nears full and turns gold in the perfect zone at its end, which lights up
// while the fill is in it.
class PowerMeterLook : public ComponentT<PowerMeterLook> {
 public:
  Ref<Slider> slider;
  Ref<Image> fill;
  Ref<Image> zone;
  float perfectFrom = 0.99f;  // fill that reads as a perfect

  // The fill's colour at `value` (0..1).
  static Color FillColor(float value, float perfectFrom);
  void LateUpdate() override;
};
