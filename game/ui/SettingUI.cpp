/*
 * Shows career figures and flips two stored preferences. Start sets the ticks from the preferences
 * and hides the panel; Show reads the figures afresh at each opening. Both switches go through
 * Switch, which keeps the stored value and its tick in step.
 */
#include "game/ui/SettingUI.h"

#include <cstdio>

#include "game/controllers/GameManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
void Activate(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void SettingUI::Start() {
  Activate(_hapticTick, PlayerPrefs::GetInt("HapticActive", 1) == 1);
  Activate(_soundTick, PlayerPrefs::GetInt("SoundActive", 1) == 1);
  Hide();
}

std::string SettingUI::Percentage(int points, int shoots) {
  // Zero career shots read as 0 % rather than a division by zero.
  const double value = shoots > 0 ? static_cast<double>(points) / shoots * 100.0 : 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", value);
  return buf;
}

void SettingUI::Show() {
  // Without a manager the labels keep their text and the panel still opens.
  if (GameManager* manager = GameManager::Instance()) {
    const int points = manager->careerPoints(), shoots = manager->careerShoots();
    if (Text* t = _highScore.get()) t->text = std::to_string(manager->HighScore());
    if (Text* t = _shots.get()) t->text = std::to_string(points) + "/" + std::to_string(shoots);
    if (Text* t = _percentage.get()) t->text = Percentage(points, shoots);
  }
  transform()->SetAsLastSibling();  // over every panel already open
  View<SettingUI>::Show();
}

bool SettingUI::Switch(const char* key, const Ref<GameObject>& tick) {
  // An absent key reads as 1, so the first switch stores 0; a value of 0 or below turns into 1.
  const int now = PlayerPrefs::GetInt(key, 1) <= 0 ? 1 : 0;
  PlayerPrefs::SetInt(key, now);
  Activate(tick, now == 1);
  return now == 1;
}

void SettingUI::SwitchSound() { Switch("SoundActive", _soundTick); }
void SettingUI::SwitchHaptic() { Switch("HapticActive", _hapticTick); }
