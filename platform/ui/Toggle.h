#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

// An on/off switch: a click flips it; `graphic` (the tick) shows while on.
class Toggle : public ComponentT<Toggle, Selectable> {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void set_isOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick(const PointerData&) override;
  void Start() override { UpdateGraphic(); }

 private:
  void UpdateGraphic();
  bool isOn_ = true;
};
