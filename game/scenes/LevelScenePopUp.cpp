// The settings pop-up of the level scene: a template panel with a list of
// rows (sound, haptics, close), tinted by the settings theme, and the gear
// button of the main menu that makes the pop-up from it.
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "packages/tech/PopUpSettings.h"
#include "packages/tech/SettingsButton.h"
#include "packages/tech/ThemeColors.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
const Color kRow = Color::Hex(0x2C3E63);
const Color kTick = Color::Hex(0x4CD964);
const Color kTrack = Color::Hex(0x16213A);
const Color kKnob = Color::Hex(0x8893A8);

}  // namespace

Image* SwitchFace(Scene& scene, Transform* parent) {
  // Off: a dark track with its knob on the left; on: the track filled green.
  Image* track = Panel(scene, "Track", parent, {1, 0.5f}, {-95, 0}, {130, 66}, kTrack, 33);
  track->raycastTarget = false;
  Panel(scene, "Knob", track->transform(), {0, 0.5f}, {33, 0}, {50, 50}, kKnob, 25)->raycastTarget = false;
  Image* on = Panel(scene, "Tick", parent, {1, 0.5f}, {-95, 0}, {130, 66}, kTick, 33);
  on->raycastTarget = false;
  return on;
}

namespace {
// One row: a caption and its entry (a toggle with a tick, or a button) on a
// sub-element that stands for the entry's visibility.
template <typename T>
void Row(Scene& scene, Transform* list, int index, const std::string& caption) {
  RectTransform* row = Widget(scene, caption + "Row", list, {0.5f, 1}, {0, -110.0f - index * 120.0f}, {700, 110});
  row->gameObject()->AddComponent<ListElement>();
  Image* sub = Panel(scene, caption, row->transform(), {0.5f, 0.5f}, {0, 0}, {700, 110}, kRow, 20);
  sub->gameObject()->AddComponent<ListSubElement>();
  Label(scene, "Caption", sub->transform(), {0, 0.5f}, {230, 0}, {420, 100}, caption, 48, TextAnchor::MiddleLeft,
        Color::White(), true);
  if constexpr (std::is_base_of_v<ToggleHandler, T>) {
    auto* toggle = sub->gameObject()->AddComponent<Toggle>();
    toggle->graphic = SwitchFace(scene, sub->transform());
    sub->gameObject()->AddComponent<T>()->m_Toggle = toggle;
  } else {
    auto* button = sub->gameObject()->AddComponent<Button>();
    button->targetGraphic = sub;
    sub->gameObject()->AddComponent<T>()->m_Button = button;
  }
}
}  // namespace

void BuildPopUpSettings(Scene& scene, Transform* canvas, Transform* menu) {
  Image* panel = Panel(scene, "PopUpSettings", canvas, {0.5f, 0.5f}, {0, 80}, {800, 760}, Color::Hex(0x1B2A4A), 40);
  GameObject* templ = panel->gameObject();
  auto* popUp = templ->AddComponent<PopUpSettings>();
  popUp->m_Group = templ->AddComponent<CanvasGroup>();
  templ->AddComponent<MainSettingsColor>()->m_Image = panel;
  Image* bar = Panel(scene, "TitleBar", panel->transform(), {0.5f, 1}, {0, -60}, {800, 120}, Color::Hex(0xF2994A), 40);
  bar->gameObject()->AddComponent<SecondarySettingsColor>()->m_Image = bar;
  Label(scene, "Title", bar->transform(), {0.5f, 0.5f}, {0, 0}, {760, 110}, Localization::Get("SETTINGS"), 64,
        TextAnchor::MiddleCenter, Color::White(), true);

  // The list sizes itself to its rows from the top of its parent: the area
  // under the title bar, so that the title stays in view.
  RectTransform* area = Widget(scene, "ListArea", panel->transform(), {0.5f, 1}, {0, -140 - 300}, {720, 600});
  RectTransform* list = Widget(scene, "SettingsList", area->transform(), {0.5f, 1}, {0, 0}, {720, 400});
  auto* settings = list->gameObject()->AddComponent<SettingsList>();
  settings->m_RectTransform = list;
  Row<SoundToggle>(scene, list->transform(), 0, Localization::Get("Sound"));
  Row<HapticToggle>(scene, list->transform(), 1, Localization::Get("Haptics"));
  Row<CloseSettingsButton>(scene, list->transform(), 2, Localization::Get("Close"));
  templ->MarkAsTemplate();

  // The button on the main menu.
  Button* gear = MakeButton(scene, "SettingsButton", menu, {1, 0}, {-175, 545}, {290, 110},
                            Localization::Get("SETTINGS"), Color::Hex(0x56657F), {});
  if (Text* caption = gear->GetComponentInChildren<Text>(true)) caption->fontSize = 38;
  gear->gameObject()->AddComponent<ListSubElement>();  // the entry's own visibility
  auto* opener = gear->gameObject()->AddComponent<SettingsButton>();
  opener->m_Button = gear;
  opener->popUpTemplate = templ;
}

}  // namespace GameScenes
