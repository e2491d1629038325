#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

// Raises `onClick` when pressed and released over it while interactable.
class Button : public ComponentT<Button, Selectable> {
 public:
  Event<> onClick;
  // Raised after `onClick` for a click on any button (the interface's click sound).
  static Event<>& onAnyClick();
  void OnPointerClick(const PointerData&) override;
  // A click as if the player made it (ignored while not interactable).
  void Press();
};
