#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

// Base of the widgets the player presses. Tints its target graphic by state:
// normal, pressed, disabled (not interactable, or under a group that does not
// accept input).
class CanvasGroup;
class Scene;

class Selectable : public Behaviour, public PointerHandler {
 public:
  struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Interactable and every group above accepts input.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(const PointerData&) override { pressed_ = true; }
  void OnPointerUp(const PointerData&) override { pressed_ = false; }

  void Awake() override;
  void OnDisable() override { pressed_ = false; }
  void LateUpdate() override { ApplyTint(); }
  void ApplyTint();

 private:
  bool pressed_ = false;
  // The canvas groups on this object and its ancestors, nearest first, each
  // with its distance up the tree; found again when the scene's structure changes.
  struct GroupAbove {
    const CanvasGroup* group;
    int level;
  };
  mutable std::vector<GroupAbove> groups_;
  mutable const Scene* groupsScene_ = nullptr;
  mutable std::uint64_t groupsVersion_ = 0;
};
