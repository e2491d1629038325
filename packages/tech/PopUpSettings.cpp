/*
 * Binds settings entries to their controls, and works out which rows show and how tall the list
 * is. Awake leads to Initialize, which finds the control and subscribes to it; enabling leads to
 * Refresh, which sets the entry's flag. A row gathers its entries in Awake, before OnEnable reads
 * their flags.
 */
#include "packages/tech/PopUpSettings.h"

#include "platform/core/Log.h"

void SettingsHandler::SetIsActive(bool value) {
  m_IsActive = value;
  if (!m_SubElement) m_SubElement = GetComponentInParent<ListSubElement>();
  if (ListSubElement* sub = m_SubElement.get()) {
    sub->gameObject()->SetActive(value);
    return;
  }
  Log::Warning("A settingsHandler requires a listSubElement to use IsActive");
}

void ToggleHandler::Initialize() {
  if (!m_Toggle) m_Toggle = GetComponent<Toggle>();
  if (!m_Toggle) m_Toggle = GetComponentInChildren<Toggle>(true);
  Toggle* toggle = m_Toggle.get();
  // Comparing with this lets a repeated call pass without a second subscription.
  if (!toggle || boundBy_ == this) return;
  boundBy_ = this;
  Ref<ToggleHandler> self(this);
  toggle->onValueChanged.Subscribe([self](bool on) {
    if (self) self->OnButtonClicked(on);
  });
}

void ButtonHandler::Initialize() {
  if (!m_Button) m_Button = GetComponent<Button>();
  if (!m_Button) m_Button = GetComponentInChildren<Button>(true);
  if (Button* button = m_Button.get(); button && boundBy_ != this) {
    boundBy_ = this;
    Ref<ButtonHandler> self(this);
    button->onClick.Subscribe([self] {
      if (self) self->OnButtonClicked();
    });
  }
  // Runs on every Initialize, even when no button was found.
  AtCreation();
}

void ListElement::Awake() {
  m_Handlers.clear();
  for (SettingsHandler* h : GetComponentsInChildren<SettingsHandler>(true)) m_Handlers.emplace_back(h);
}

void ListElement::OnEnable() {
  bool any = false;
  // A row without entries counts as having nothing to show.
  for (const auto& h : m_Handlers)
    if (h && h->IsActive()) any = true;
  gameObject()->SetActive(any);
}

void SettingsList::Awake() {
  if (!m_RectTransform) m_RectTransform = GetComponent<RectTransform>();
  m_ListElements.clear();
  for (ListElement* e : GetComponentsInChildren<ListElement>(true)) m_ListElements.emplace_back(e);
  RectTransform* rt = m_RectTransform.get();
  if (!rt) {
    Log::Warning("SettingsList: no RectTransform to size");
    return;
  }
  // Three rows give 4 × 110 + 3 × 10 = 470. With both vertical anchors equal, sizeDelta.y is the
  // height itself.
  const float height = HeightFor(static_cast<int>(m_ListElements.size()));
  rt->anchorMin.y = 1.0f;
  rt->anchorMax.y = 1.0f;
  rt->pivot.y = 1.0f;
  rt->anchoredPosition.y = 0.0f;
  rt->sizeDelta.y = height;
}
