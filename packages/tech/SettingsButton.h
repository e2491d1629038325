#pragma once
#include "packages/tech/PopUpSettings.h"

// The entries of the settings pop-up.

// Sound switch: engine preference "SoundActive", 1 on, 0 off.
class SoundToggle : public ComponentT<SoundToggle, ToggleHandler> {
 public:
  void Refresh() override;
  void OnButtonClicked(bool on) override;
};

// Haptics switch: engine preference "HapticActive".
class HapticToggle : public ComponentT<HapticToggle, ToggleHandler> {
 public:
  void Refresh() override;
  void OnButtonClicked(bool on) override;
};

// Closes the pop-up.
class CloseSettingsButton : public ComponentT<CloseSettingsButton, ButtonHandler> {
 public:
  void OnButtonClicked() override;
};

// Consent withdrawal: no behaviour in the game.
class WithdrawConsentButton : public ComponentT<WithdrawConsentButton, ButtonHandler> {
 public:
  void Refresh() override {}
  void OnButtonClicked() override {}
};

// Opens the pop-up; makes one from its template when the scene has none.
class SettingsButton : public ComponentT<SettingsButton, ButtonHandler> {
 public:
  Ref<GameObject> popUpTemplate;
  Ref<PopUpSettings> m_PopUpSettings;
  void AtCreation() override;
  void OnButtonClicked() override;
};
