#pragma once
#include <string>

#include "packages/tech/View.h"
#include "platform/ui/Text.h"

// The settings panel of the level scene: best score, career shots and make
// percentage, and the sound and haptics switches (engine preferences
// "SoundActive" and "HapticActive", 1 on, 0 off, absent = on).
class SettingUI : public View<SettingUI> {
 public:
  Ref<Text> _highScore;
  Ref<Text> _shots;
  Ref<Text> _percentage;
  Ref<GameObject> _hapticTick;
  Ref<GameObject> _soundTick;

  void Start() override;
  void Show() override;
  void SwitchSound();
  void SwitchHaptic();

  // "70.00%"; "0.00%" before any career shot.
  static std::string Percentage(int points, int shoots);

 private:
  static bool Switch(const char* key, const Ref<GameObject>& tick);
};
