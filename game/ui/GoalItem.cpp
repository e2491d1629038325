/*
 * Words one goal row and clears both result marks, so a reused row starts without a verdict.
 */
#include "game/ui/GoalItem.h"

#include "game/data/MissionDefinition.h"

void GoalItem::SetGoal(GoalTypes type, int value) {
  if (Text* desc = _desc.get()) desc->text = MissionDefinition::GetMissionDescription(type, value);
  if (GameObject* tick = _imageTick.get()) tick->SetActive(false);
  if (GameObject* cross = _imageCross.get()) cross->SetActive(false);
}
