/*
 * Builds small object trees by hand and checks the settings pop-up's parts on them: list rows and
 * their entries, the saved toggles, the button that opens the pop-up, and the theme colours.
 * Objects are mostly assembled inactive and switched on last, because these components read their
 * surroundings when they are enabled. Toggle state goes through PlayerPrefs, which outlives a
 * scene, so the fixture wipes it around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "packages/tech/PopUpSettings.h"
#include "packages/tech/SettingsButton.h"
#include "packages/tech/ThemeColors.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
class PopUpSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The saved keys must be gone before a test starts, since the toggle test counts on an absent
    // key reading as on.
    EngineState::Reset();
    PlayerPrefs::DropUnsaved();
    PlayerPrefs::DeleteAll();
    SceneManager::CreateEmptyScene();
  }
  void TearDown() override {
    EngineState::Reset();
    PlayerPrefs::DeleteAll();
  }
  // A row holding one entry of type T on a sub-element with a toggle or a button.
  template <typename T>
  T* Row(GameObject* list, const std::string& name, GameObject** rowOut = nullptr) {
    // Built inactive, as scene data is: the row looks at its entries when enabled.
    GameObject* row = GameObject::Create(name);
    row->SetActive(false);
    row->transform()->SetParent(list->transform(), false);
    row->AddComponent<ListElement>();
    GameObject* sub = GameObject::Create(name + "Entry");
    sub->transform()->SetParent(row->transform(), false);
    sub->AddComponent<ListSubElement>();
    // A ToggleHandler entry gets a Toggle, any other a Button. The widget goes on the same object
    // ahead of the entry, so it is already there when the entry comes to life.
    if constexpr (std::is_base_of_v<ToggleHandler, T>)
      sub->AddComponent<Toggle>();
    else
      sub->AddComponent<Button>();
    if (rowOut) *rowOut = row;
    T* entry = sub->AddComponent<T>();
    // Switched on only once widget and entry are both in place; an earlier switch would let the
    // row look for entries it does not have yet.
    row->SetActive(true);
    return entry;
  }
};
}  // namespace

TEST_F(PopUpSettingsTest, ListIsSizedToItsRows) {
  GameObject* list = GameObject::Create("List");
  // Held inactive until all three rows are children, so that enabling it counts and measures the
  // full set.
  list->SetActive(false);
  auto* rt = list->AddComponent<RectTransform>();
  rt->sizeDelta = {600, 50};
  auto* settings = list->AddComponent<SettingsList>();
  Row<SoundToggle>(list, "Sound");
  Row<HapticToggle>(list, "Haptic");
  Row<CloseSettingsButton>(list, "Close");
  list->SetActive(true);
  EXPECT_EQ(settings->m_ListElements.size(), 3u);
  // Three rows replace the starting height of 50 with 470, while the width of 600 is left alone.
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 470.0f);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 600.0f);
  EXPECT_FLOAT_EQ(rt->anchorMax.y, 1.0f);
  // With its pivot on the top edge, a taller list grows downward.
  EXPECT_FLOAT_EQ(rt->pivot.y, 1.0f);
}

TEST_F(PopUpSettingsTest, TogglesWriteTheSettingsAndRowsHideWithoutEntries) {
  GameObject* list = GameObject::Create("List");
  GameObject* soundRow = nullptr;
  auto* sound = Row<SoundToggle>(list, "Sound", &soundRow);
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->m_Toggle);
  Engine::Tick(1.0f / 60.0f);
  EXPECT_TRUE(sound->m_Toggle->isOn());  // absent key reads on
  sound->m_Toggle->set_isOn(false);
  // The fallback of 1 matters: with no stored key this would read 1, so the 0 can only be the
  // written value.
  EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", 1), 0);
  sound->m_Toggle->set_isOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", 1), 1);

  // Every entry of the row inactive: the row hides itself when enabled.
  sound->SetIsActive(false);
  EXPECT_FALSE(sound->gameObject()->activeSelf());
  // The row checks its entries on enabling, not when an entry changes, so it has to be switched
  // off and on to notice.
  soundRow->SetActive(false);
  soundRow->SetActive(true);
  EXPECT_FALSE(soundRow->activeSelf());
}

TEST_F(PopUpSettingsTest, EntryWithoutSubElementWarns) {
  GameObject* go = GameObject::Create("Loose");
  go->AddComponent<Button>();
  auto* close = go->AddComponent<CloseSettingsButton>();
  // Opened after the components are added, so the warning has to come from SetIsActive itself.
  LogCapture cap;
  close->SetIsActive(false);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "A settingsHandler requires a listSubElement to use IsActive"));
  EXPECT_FALSE(close->IsActive());
}

TEST_F(PopUpSettingsTest, SettingsButtonMakesThePopUpFromItsTemplate) {
  GameObject* templ = GameObject::Create("PopUpTemplate");
  templ->AddComponent<PopUpSettings>();
  // The first button still makes its own pop-up, so a template does not count as one already in
  // the scene.
  templ->MarkAsTemplate();

  GameObject* go = GameObject::Create("Gear");
  go->SetActive(false);
  go->AddComponent<Button>();
  auto* gear = go->AddComponent<SettingsButton>();
  // Must be set before activation, which is when the button makes the pop-up; no frame runs before
  // the check.
  gear->popUpTemplate = templ;
  go->SetActive(true);
  PopUpSettings* popUp = gear->m_PopUpSettings.get();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->visible());
  gear->m_Button->Press();
  EXPECT_TRUE(popUp->visible());

  // A second button finds the pop-up in the scene and keeps no reference.
  GameObject* other = GameObject::Create("Gear2");
  other->SetActive(false);
  other->AddComponent<Button>();
  auto* gear2 = other->AddComponent<SettingsButton>();
  gear2->popUpTemplate = templ;
  other->SetActive(true);
  EXPECT_EQ(gear2->m_PopUpSettings.get(), nullptr);
}

TEST_F(PopUpSettingsTest, ThemeTintsImages) {
  GameObject* go = GameObject::Create("Themed");
  auto* image = go->AddComponent<Image>();
  // A start colour unlike a default, so that the tint shows up as a change.
  image->color = Color::Hex(0x123456);
  auto* main = go->AddComponent<MainSettingsColor>();
  ASSERT_TRUE(main->m_ThemeData);  // the game ships one theme
  EXPECT_EQ(image->color, main->m_ThemeData->m_MainColor);
  // Both colour components write to the same image, and the one added last wins.
  go->AddComponent<SecondarySettingsColor>();
  EXPECT_EQ(image->color, main->m_ThemeData->m_SecondaryColor);

  // The text is valid JSON but no readable colour, so the field falls back to white instead of
  // failing the load.
  SettingsThemeData bad = SettingsThemeData::FromJson(nlohmann::json::parse(R"({"m_MainColor": "red"})"), "bad");
  EXPECT_EQ(bad.m_MainColor, Color::White());
}
