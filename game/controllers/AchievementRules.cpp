/*
 * Feeds match results into the achievement store. Awake loads the store, OnEnable and OnDisable
 * hold the event subscription, and OnGameEvent either saves or passes the match figures to
 * CheckAchievements, which advances the locked achievements, saves them and then announces any
 * unlock.
 */
#include "game/controllers/AchievementRules.h"

#include "game/controllers/AchievementManager.h"
#include "game/data/GameEvent.h"

void AchievementRules::Awake() {
  AchievementManager& store = AchievementManager::Instance();
  // The list comes first, since the saved states belong to its entries.
  store.LoadList();
  store.LoadStates();
}

void AchievementRules::OnEnable() {
  // Drops a subscription still held, so that a repeated enable cannot count one match twice.
  if (token_) GameEvents::Unsubscribe<GameEvent>(token_);
  token_ = GameEvents::Subscribe<GameEvent>([this](const GameEvent& e) { OnGameEvent(e); });
}

void AchievementRules::OnDisable() {
  if (token_) GameEvents::Unsubscribe<GameEvent>(token_);
  token_ = 0;
}

void AchievementRules::OnGameEvent(const GameEvent& e) {
  if (e.EventName == GameEvent::kSave)
    AchievementManager::Instance().SaveStates();
  else if (e.EventName == GameEvent::kMatchStats)
    CheckAchievements(e.shots, e.points, e.perfects, e.money, e.longestStreak, e.longestPerfects);
}

void AchievementRules::CheckAchievements(int shots, int points, int perfects, int money, int longestStreak,
                                         int longestPerfects) {
  AchievementManager& store = AchievementManager::Instance();
  bool newlyUnlocked = false;
  bool progressed = false;
  for (Achievement& a : store.AchievementsList) {
    // An unlocked achievement is finished: it gains no progress and is not announced again.
    if (a.UnlockedStatus) continue;
    const int before = a.ProgressCurrent;
    switch (a.goalTypes) {
      // Goals "in a game" unlock in one step and show no partial progress.
      case GoalTypes::points:
        // With a target of 20, a match of 15 points adds nothing and one of 23 adds 23.
        if (a.ProgressTarget <= points) a.AddProgress(points);
        break;
      case GoalTypes::pointsInRow:
        if (a.ProgressTarget <= longestStreak) a.AddProgress(longestStreak);
        break;
      case GoalTypes::perfect:
        if (a.ProgressTarget <= perfects) a.AddProgress(perfects);
        break;
      case GoalTypes::perfectInRow:
        if (a.ProgressTarget <= longestPerfects) a.AddProgress(longestPerfects);
        break;
      case GoalTypes::moneyInGame:
        if (a.ProgressTarget <= money) a.AddProgress(money);
        break;
      // Totals accumulate over matches.
      case GoalTypes::shots:
        a.AddProgress(shots);
        break;
      case GoalTypes::totalPoints:
        a.AddProgress(points);
        break;
      case GoalTypes::noUse:
        break;
    }
    if (a.UnlockedStatus) newlyUnlocked = true;
    if (a.ProgressCurrent != before) progressed = true;
  }
  // An unlock saves at once, but only the progress made before it; and totals
  // that moved without an unlock would be lost at a restart. Save the walk's end.
  if (progressed) store.SaveStates();
  // Raised after the walk and the save, and once however many achievements were unlocked.
  if (newlyUnlocked) GameEvents::Raise(GameEvent(GameEvent::kUpdateAchievementUI));
}
