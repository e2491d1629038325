#include "platform/services/AchievementBase.h"

#include "platform/core/Log.h"

void AchievementBase::AddProgress(int newProgress) {
  ProgressCurrent += newProgress;
  EvaluateProgress();
}

void AchievementBase::EvaluateProgress() {
  if (ProgressCurrent >= ProgressTarget) {
    ProgressCurrent = ProgressTarget;
    UnlockAchievement();
  }
}

void AchievementBase::UnlockAchievement() {
  if (UnlockedStatus) return;
  UnlockedStatus = true;
  OnUnlocked();
  unlocked.Invoke(*this);
}

bool AchievementBase::ReadAuthored(const nlohmann::json& entry) {
  if (!entry.is_object()) {
    Log::Warning("Achievements: a list entry is not an object; it is skipped");
    return false;
  }
  auto id = entry.find("AchievementID");
  if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) {
    Log::Warning("Achievements: a list entry has no AchievementID; it is skipped");
    return false;
  }
  AchievementBase read;
  try {
    read.AchievementID = id->get<std::string>();
    if (auto t = entry.find("AchievementType"); t != entry.end()) {
      if (t->is_string())
        read.AchievementType = t->get<std::string>() == "Progress" ? AchievementTypes::Progress
                                                                   : AchievementTypes::Simple;
      else
        read.AchievementType = t->get<int>() == 1 ? AchievementTypes::Progress : AchievementTypes::Simple;
    }
    read.HiddenAchievement = entry.value("HiddenAchievement", false);
    read.UnlockedStatus = entry.value("UnlockedStatus", false);
    read.Title = entry.value("Title", std::string());
    read.Description = entry.value("Description", std::string());
    read.Points = entry.value("Points", 0);
    read.LockedImage = entry.value("LockedImage", std::string());
    read.UnlockedImage = entry.value("UnlockedImage", std::string());
    read.UnlockedSound = entry.value("UnlockedSound", std::string());
    read.ProgressTarget = entry.value("ProgressTarget", 0);
    read.ProgressCurrent = entry.value("ProgressCurrent", 0);
  } catch (const std::exception& e) {
    Log::Warning("Achievements: the entry \"" + id->get<std::string>() + "\" cannot be read (" + e.what() +
                 "); it is skipped");
    return false;
  }
  // Copy only the base's fields: a derived record keeps its own.
  static_cast<AchievementBase&>(*this) = read;
  return true;
}

nlohmann::ordered_json AchievementBase::SavedState() const {
  nlohmann::ordered_json j;
  j["AchievementID"] = AchievementID;
  j["UnlockedStatus"] = UnlockedStatus;
  j["ProgressCurrent"] = ProgressCurrent;
  return j;
}

bool AchievementBase::RestoreState(const nlohmann::json& state) {
  try {
    const bool unlockedStatus = state.value("UnlockedStatus", UnlockedStatus);
    const int progress = state.value("ProgressCurrent", ProgressCurrent);
    UnlockedStatus = unlockedStatus;
    ProgressCurrent = progress;
    return true;
  } catch (const std::exception& e) {
    Log::Warning("Achievements: the saved state of \"" + AchievementID + "\" cannot be read (" + e.what() +
                 "); its authored state is kept");
    return false;
  }
}
