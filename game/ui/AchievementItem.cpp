/*
 * Fills one achievement row: the long SetValue writes the texts and stores the target, then hands
 * the progress to the short one, which sets the bar and button. Widgets that are not set are
 * skipped.
 */
#include "game/ui/AchievementItem.h"

#include "platform/services/Localization.h"

void AchievementItem::SetValue(int cu, int goal, int reward, const std::string& description, const Achievement& shown) {
  if (Text* t = progressText.get()) t->text = std::to_string(cu) + "/" + std::to_string(goal);
  target = goal;
  if (Text* t = desc.get()) t->text = description;
  points = 50;
  if (Text* t = rewardText.get()) t->text = "x" + std::to_string(reward);
  item = shown;
  // Comes after `target` is stored, because the bar and the button are worked out from it.
  SetValue(cu);
}

void AchievementItem::SetValue(int value) {
  current = value;
  // A target of 0 or less is reached from the start.
  const float fraction = target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 1.0f;
  if (Slider* s = slider.get()) s->set_value(fraction);
  const bool reached = current >= target;
  if (Button* b = button.get()) b->interactable = reached;
  if (Text* t = buttonText.get()) t->text = Localization::Get(reached ? "Claim" : "Locked");
}
