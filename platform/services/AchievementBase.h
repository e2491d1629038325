#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"

enum class AchievementTypes : int { Simple = 0, Progress = 1 };

// One achievement record of the achievements store: what it is, its goal value
// and progress, and whether it has been reached. Games derive their own record
// to add fields (and to save them) and to react to an unlock.
class AchievementBase {
 public:
  AchievementBase() = default;
  AchievementBase(const AchievementBase&) = default;
  AchievementBase& operator=(const AchievementBase&) = default;
  virtual ~AchievementBase() = default;

  std::string AchievementID;  // unique key; saved states are matched by it
  AchievementTypes AchievementType = AchievementTypes::Simple;
  bool HiddenAchievement = false;
  bool UnlockedStatus = false;
  std::string Title;
  std::string Description;
  int Points = 0;
  std::string LockedImage;  // picture asset names
  std::string UnlockedImage;
  std::string UnlockedSound;  // sound asset name
  int ProgressTarget = 0;
  int ProgressCurrent = 0;

  // ProgressCurrent += newProgress, then EvaluateProgress().
  void AddProgress(int newProgress);
  // Reaching the target clamps the progress to it and unlocks.
  void EvaluateProgress();
  // Once only: UnlockedStatus, OnUnlocked(), then the `unlocked` notification.
  void UnlockAchievement();

  // The store's unlock notification, raised with the record that just unlocked.
  static inline Event<const AchievementBase&> unlocked;

  // Authored fields from one entry of a list asset. False (logged) when the
  // entry is not an object, has no ID or holds a field of the wrong kind.
  virtual bool ReadAuthored(const nlohmann::json& entry);
  // The saved state: AchievementID, UnlockedStatus, ProgressCurrent, plus what
  // a derived record adds.
  virtual nlohmann::ordered_json SavedState() const;
  // Copies a saved state back (the ID has been matched by the store). False
  // (logged) when a value is of the wrong kind; the record is then unchanged.
  virtual bool RestoreState(const nlohmann::json& state);

 protected:
  // Called once when the record unlocks, before the notification.
  virtual void OnUnlocked() {}
};
