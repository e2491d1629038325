/*
 * Connects the settings controls to stored preferences and to the pop-up. A toggle shows its
 * preference on Refresh and stores it on every change. SettingsButton copies the pop-up from a
 * template at creation if no instance exists, keeps it hidden, and shows it on a click.
 */
#include "packages/tech/SettingsButton.h"

#include "platform/prefs/PlayerPrefs.h"

namespace {
void ShowSetting(const Ref<Toggle>& toggle, const char* key) {
  // A key not yet stored reads as 1, so the setting starts on. Setting without notification keeps
  // a refresh from calling OnButtonClicked and writing the preference back.
  if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(PlayerPrefs::GetInt(key, 1) == 1);
}
}  // namespace

void SoundToggle::Refresh() {
  ToggleHandler::Refresh();
  ShowSetting(m_Toggle, "SoundActive");
}
void SoundToggle::OnButtonClicked(bool on) { PlayerPrefs::SetInt("SoundActive", on ? 1 : 0); }

void HapticToggle::Refresh() {
  ToggleHandler::Refresh();
  ShowSetting(m_Toggle, "HapticActive");
}
void HapticToggle::OnButtonClicked(bool on) { PlayerPrefs::SetInt("HapticActive", on ? 1 : 0); }

void CloseSettingsButton::OnButtonClicked() {
  if (PopUpSettings* popUp = PopUpSettings::Instance()) popUp->Hide();
}

void SettingsButton::AtCreation() {
  if (PopUpSettings::Instance()) return;  // the scene has one: no reference kept
  GameObject* templ = popUpTemplate.get();
  if (!templ) return;
  // Beside its template, so that it stays on the template's canvas.
  GameObject* copy = Object::Instantiate(templ, templ->transform()->parent(), false);
  copy->SetActive(true);
  PopUpSettings* popUp = copy->GetComponent<PopUpSettings>();
  if (!popUp) popUp = copy->GetComponentInChildren<PopUpSettings>(true);
  m_PopUpSettings = popUp;
  if (popUp) popUp->Hide();
}

void SettingsButton::OnButtonClicked() {
  if (PopUpSettings* popUp = m_PopUpSettings.get()) {
    popUp->transform()->SetAsLastSibling();  // over every panel already open
    popUp->Show();
  }
}
