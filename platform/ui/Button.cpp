/*
 * Raises a button's click events, for a pointer click and a Press from code alike.
 */
#include "platform/ui/Button.h"

void Button::OnPointerClick(const PointerData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
  onAnyClick().Invoke();
}

Event<>& Button::onAnyClick() {
  static Event<> event;
  return event;
}
