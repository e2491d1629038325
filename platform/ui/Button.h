#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

// Raises `onClick` when pressed and released over it while interactable.
class Button : public ComponentT<Button, Selectable> {
 public:
  Event<> onClick;
  void OnPointerClick(const PointerData&) override;
  // A click as if the player made it (ignored while not interactable).
  void Press();
};
