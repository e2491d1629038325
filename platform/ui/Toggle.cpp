/*
 * Flips on a click while interactable; a change updates the graphic before listeners are called,
 * and SetIsOnWithoutNotify skips the listeners.
 */
#include "platform/ui/Toggle.h"

void Toggle::set_isOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  UpdateGraphic();
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerData&) {
  if (IsInteractable()) set_isOn(!isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}
