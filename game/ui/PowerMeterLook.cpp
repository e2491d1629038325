/*
 * Recolours the meter after each frame's updates from the slider's current value, so it keeps no
 * state between frames. The same perfectFrom threshold drives both the fill and the zone, which
 * makes them switch together.
 */
#include "game/ui/PowerMeterLook.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {
Color Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
const Color kLow = Color::Hex(0x4CD964);      // green
const Color kMid = Color::Hex(0xFFE14A);      // yellow
const Color kNear = Color::Hex(0xFF8A3D);     // orange, nearly full
const Color kPerfect = Color::Hex(0xFFD54A);  // gold, as the zone
const Color kZone = Color::Hex(0xFFD54A, 0.9f);
const Color kZoneLit = Color::Hex(0xFFFFFF);
}  // namespace

Color PowerMeterLook::FillColor(float value, float perfectFrom) {
  if (value >= perfectFrom) return kPerfect;
  if (value < 0.5f) return kLow;
  // A value of 0.65 gives (0.65 - 0.5) / 0.3 = 0.5, halfway from green to yellow.
  if (value < 0.8f) return Lerp(kLow, kMid, (value - 0.5f) / 0.3f);
  // The floor of 0.01 keeps the divisor from vanishing when perfectFrom lies just above 0.8.
  return Lerp(kMid, kNear, (value - 0.8f) / std::max(0.01f, perfectFrom - 0.8f));
}

void PowerMeterLook::LateUpdate() {
  const Slider* s = slider.get();
  if (!s) return;
  const float v = s->value();
  if (Image* f = fill.get()) f->color = FillColor(v, perfectFrom);
  if (Image* z = zone.get()) z->color = v >= perfectFrom ? kZoneLit : kZone;
}
