#pragma once
#include "game/data/GoalTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

// One goal row of the mission panel: its wording and its tick and cross.
class GoalItem : public ComponentT<GoalItem, Component> {
 public:
  Ref<Text> _desc;
  Ref<GameObject> _imageTick;
  Ref<GameObject> _imageCross;

  void SetGoal(GoalTypes type, int value);
};
