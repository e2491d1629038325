#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"

class Achievement;
class AchievementItem;
class FloatingText;

// The achievements panel: one row per achievement not yet claimed, those
// waiting to be claimed first, then those still locked, each group in list
// order. Claiming pays the reward and the row leaves the list.
class AchievementsUI : public ComponentT<AchievementsUI> {
 public:
  static constexpr int kRewardPoints = 50;

  Ref<GameObject> container;   // parent of the rows
  Ref<GameObject> itemPrefeb;  // template row carrying an AchievementItem
  Ref<ScrollRect> scrollRect;
  Ref<GameObject> redDot;    // the panel's own new-achievement marker
  Ref<FloatingText> reward;  // rising "+50" after a claim
  bool inited = false;

  void Start() override;
  void OnEnable() override { Refresh(); }

  // Refills the existing rows; nothing before they are built.
  void Refresh();
  void UpdateItem(AchievementItem& ai, Achievement& achievement);
  void NewAchievement();

  // The description of a row: "Make 20 points in a game", in the current language.
  static std::string Describe(const Achievement& achievement);
  // The achievements listed, in row order.
  static std::vector<Achievement*> Listed();

 private:
  void Claim(const std::string& achievementID);
  GameObject* NewRow();
};
