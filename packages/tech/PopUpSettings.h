#pragma once
#include <vector>

#include "packages/tech/View.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

// The reusable settings pop-up: a list of rows whose entries (toggles and
// buttons) say whether they are shown; a row with no entry to show hides
// itself, and the list is sized to its rows.

// Marks the object whose active flag stands for an entry's visibility.
class ListSubElement : public ComponentT<ListSubElement, Component> {};

// One entry of a settings row.
class SettingsHandler : public Behaviour {
 public:
  bool IsActive() const { return m_IsActive; }
  // Also switches the ListSubElement above the entry; without one, logs.
  void SetIsActive(bool value);

  virtual void Initialize() {}
  virtual void Refresh() {}

  void Awake() override { Initialize(); }
  void OnEnable() override { Refresh(); }

 protected:
  Ref<ListSubElement> m_SubElement;  // looked up on first use
  bool m_IsActive = true;
};

// An entry driven by a toggle: every change of the toggle calls OnButtonClicked.
class ToggleHandler : public SettingsHandler {
 public:
  Ref<Toggle> m_Toggle;
  void Initialize() override;
  void Refresh() override { SetIsActive(true); }
  virtual void OnButtonClicked(bool _IsSelected) = 0;

 private:
  const void* boundBy_ = nullptr;  // a copy binds its own
};

// An entry driven by a button: every click calls OnButtonClicked.
class ButtonHandler : public SettingsHandler {
 public:
  Ref<Button> m_Button;
  void Initialize() override;
  void Refresh() override { SetIsActive(true); }
  // The entry's own step at creation, after the button is bound.
  virtual void AtCreation() {}
  virtual void OnButtonClicked() = 0;

 private:
  const void* boundBy_ = nullptr;  // a copy binds its own
};

// One row of the list: shown when one of its entries is.
class ListElement : public ComponentT<ListElement> {
 public:
  std::vector<Ref<SettingsHandler>> m_Handlers;
  void Awake() override;
  void OnEnable() override;
};

// The list: (rows + 1) × 110 + rows × 10 units tall, on the top edge of its parent.
class SettingsList : public ComponentT<SettingsList> {
 public:
  static constexpr float kRowHeight = 110.0f;
  static constexpr float kSpacing = 10.0f;
  Ref<RectTransform> m_RectTransform;
  std::vector<Ref<ListElement>> m_ListElements;
  void Awake() override;
  static float HeightFor(int rows) { return (rows + 1) * kRowHeight + rows * kSpacing; }
};

// The pop-up panel, hidden until a settings button opens it.
class PopUpSettings : public View<PopUpSettings> {};
