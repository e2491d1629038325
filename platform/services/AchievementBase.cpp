/*
 * Reads one achievement record from the authored list, advances and unlocks it, and saves and
 * restores its state. ReadAuthored() comes first, because RestoreState() lays saved values over
 * the record and uses the authored target as the limit for progress. During play AddProgress()
 * leads through EvaluateProgress() to UnlockAchievement(), which raises the notification. Both
 * readers collect their values before changing the record, so a bad field leaves it as it was.
 */
#include "platform/services/AchievementBase.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/SavedNumber.h"

namespace {
// A number field of saved or authored JSON held in [lo, hi]; absent gives
// `fallback`; a value that is not a number throws, as nlohmann's value() does.
int NumberIn(const nlohmann::json& j, const char* field, int fallback, int lo, int hi, const std::string& what) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  // Tested before is_number_integer(), which is also true for unsigned values. A number above hi
  // goes on as a double, because a cast to long long could wrap: 18446744073709551615 would turn
  // into -1 and look too small instead of too large. The comparison needs hi to be 0 or more, as
  // it is in the calls below.
  if (it->is_number_unsigned())
    return it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
               ? SavedNumber::InRange(what + "." + field, static_cast<double>(it->get<std::uint64_t>()), lo, hi)
               : SavedNumber::InRange(what + "." + field, static_cast<long long>(it->get<std::uint64_t>()), lo, hi);
  if (it->is_number_integer()) return SavedNumber::InRange(what + "." + field, it->get<long long>(), lo, hi);
  if (it->is_number_float()) return SavedNumber::InRange(what + "." + field, it->get<double>(), lo, hi);
  // A field that is present but null also ends here; the callers catch the exception and log it.
  throw nlohmann::json::type_error::create(302, std::string("\"") + field + "\" is not a number", &*it);
}
}  // namespace

void AchievementBase::AddProgress(int newProgress) {
  ProgressCurrent = SavedNumber::Add(ProgressCurrent, newProgress);
  EvaluateProgress();
}

void AchievementBase::EvaluateProgress() {
  // With a target of 10, progress 8 plus 5 gives 13, which is cut to 10 and unlocks. Later
  // progress is cut again, but the unlock is not repeated.
  if (ProgressCurrent >= ProgressTarget) {
    ProgressCurrent = ProgressTarget;
    UnlockAchievement();
  }
}

void AchievementBase::UnlockAchievement() {
  if (UnlockedStatus) return;
  // Set before the callbacks, so a call back into this method from OnUnlocked() or a listener
  // returns at once.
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
  // Filled separately, so an exception halfway through leaves this record untouched.
  AchievementBase read;
  try {
    read.AchievementID = id->get<std::string>();
    if (auto t = entry.find("AchievementType"); t != entry.end()) {
      if (t->is_string())
        read.AchievementType =
            t->get<std::string>() == "Progress" ? AchievementTypes::Progress : AchievementTypes::Simple;
      else
        read.AchievementType = t->get<int>() == 1 ? AchievementTypes::Progress : AchievementTypes::Simple;
    }
    read.HiddenAchievement = entry.value("HiddenAchievement", false);
    read.UnlockedStatus = entry.value("UnlockedStatus", false);
    read.Title = entry.value("Title", std::string());
    read.Description = entry.value("Description", std::string());
    const std::string what = "achievement \"" + read.AchievementID.substr(0, 80) + "\"";
    read.Points = NumberIn(entry, "Points", 0, INT_MIN, INT_MAX, what);
    read.LockedImage = entry.value("LockedImage", std::string());
    read.UnlockedImage = entry.value("UnlockedImage", std::string());
    read.UnlockedSound = entry.value("UnlockedSound", std::string());
    read.ProgressTarget = NumberIn(entry, "ProgressTarget", 0, 0, INT_MAX, what);
    // The target must be read first, as it is the upper limit here. With a target of 0, authored
    // progress is held at 0, whereas RestoreState() then allows any count.
    read.ProgressCurrent = NumberIn(entry, "ProgressCurrent", 0, 0, std::max(read.ProgressTarget, 0), what);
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
    // A field absent from the saved state keeps the record's present value.
    const bool unlockedStatus = state.value("UnlockedStatus", UnlockedStatus);
    // Saved progress is held in 0..the target (a record without a target: any count).
    const int progress =
        NumberIn(state, "ProgressCurrent", ProgressCurrent, 0, ProgressTarget > 0 ? ProgressTarget : INT_MAX,
                 "saved achievement \"" + AchievementID.substr(0, 80) + "\"");
    // Assigned only after both reads succeeded. The flag is set directly, so restoring an unlocked
    // achievement neither calls OnUnlocked() nor notifies listeners again.
    UnlockedStatus = unlockedStatus;
    ProgressCurrent = progress;
    return true;
  } catch (const std::exception& e) {
    Log::Warning("Achievements: the saved state of \"" + AchievementID + "\" cannot be read (" + e.what() +
                 "); its authored state is kept");
    return false;
  }
}
