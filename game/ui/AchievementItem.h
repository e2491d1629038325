#pragma once
#include <string>

#include "game/data/Achievement.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// One row of the achievements panel: description, progress bar and text,
// reward and the claim button.
class AchievementItem : public ComponentT<AchievementItem> {
 public:
  Ref<Slider> slider;
  Ref<Text> progressText;
  int current = 0;
  int target = 0;
  Ref<Button> button;
  Ref<Text> rewardText;
  Ref<Text> desc;
  Ref<Text> buttonText;
  Achievement item;       // the achievement shown
  float progress = 0.0f;  // not used
  int points = 0;

  void SetValue(int cu, int goal, int reward, const std::string& description, const Achievement& shown);
  // The progress: the bar, and "Claim" (clickable) once the target is reached, else "Locked".
  void SetValue(int value);
};
