#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AchievementBase.h"

// The list-independent half of the achievements store: the authored list
// asset, the save file and its folder.
//
// List asset (JSON): {"listID": "...", "achievements": [ {record}, ... ]}.
// Save file "<save folder>/<listID or "Achievements">.achievements":
// {"listID": "...", "achievements": [ {saved state}, ... ]}, written atomically.
class AchievementStoreBase {
 public:
  static constexpr const char* kListPath = "Achievements/AchievementList";
  static constexpr const char* kExtension = ".achievements";

  std::string listID;

  // "<persistent data path>/Achievements".
  static std::string SaveFolder();
  // "" when listID is not a plain file name (then nothing is read or written).
  std::string SaveFilePath() const;

 protected:
  // The records of the list asset (and its ID into listID), read in two
  // halves: the asset's text (nullopt, logged, when it cannot be read), and
  // the records of that text; empty (logged) when it is not a list.
  static std::optional<std::string> ReadListText(const std::string& path);
  std::vector<nlohmann::json> ParseListAsset(const std::string& path, const std::optional<std::string>& text);
  // What a read of a good list leaves behind, for a list kept from one.
  void AdoptListID(const std::string& id);
  // Writes the states atomically; false (logged) on failure.
  bool WriteSave(const nlohmann::ordered_json& states) const;
  // The saved states, or nullopt when there is no save. A save that is not
  // valid JSON of the right shape is logged and set aside, so the authored
  // states are used; one that cannot be read at all (a link, a FIFO, no
  // permission…) is logged and left as it is, and is not saved over.
  std::optional<std::vector<nlohmann::json>> ReadSave() const;

 private:
  mutable bool saveBlocked_ = false;
};

// The achievements store: a working copy of the authored records of type T
// (derived from AchievementBase), their saved states written and read back.
template <typename T>
class AchievementStore : public AchievementStoreBase {
 public:
  std::vector<T> AchievementsList;

  // A fresh working copy of the authored records (empty if the asset is missing).
  // The records are a function of the asset's text: a text read before
  // without a line logged gives the records kept from then, not parsed again.
  void LoadList(const std::string& path = kListPath) {
    AchievementsList.clear();
    std::optional<std::string> text = ReadListText(path);
    if (text && kept_ && kept_->text == *text) {
      AdoptListID(kept_->listID);
      AchievementsList = kept_->records;
      return;
    }
    kept_.reset();
    const unsigned long logged = Log::Written();
    for (const auto& entry : ParseListAsset(path, text)) {
      T record;
      if (!record.ReadAuthored(entry)) continue;
      if (Find(record.AchievementID)) {
        Log::Warning("Achievements: the ID \"" + record.AchievementID + "\" is listed twice; the first one is kept");
        continue;
      }
      AchievementsList.push_back(std::move(record));
    }
    if (text && Log::Written() == logged) kept_ = Kept{std::move(*text), listID, AchievementsList};
  }

  // Copies saved states back onto the records with the same ID. Without a
  // usable save every record keeps its authored state.
  void LoadStates() {
    auto states = ReadSave();
    if (!states) return;
    for (const auto& state : *states) {
      auto id = state.is_object() ? state.find("AchievementID") : state.end();
      if (!state.is_object() || id == state.end() || !id->is_string()) {
        Log::Warning("Achievements: a saved state has no AchievementID; it is ignored");
        continue;
      }
      if (T* record = Find(id->template get<std::string>())) record->RestoreState(state);
    }
  }

  // Saves the states of all records.
  bool SaveStates() const {
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (const T& record : AchievementsList) states.push_back(record.SavedState());
    return WriteSave(states);
  }

  T* Find(const std::string& id) {
    for (T& record : AchievementsList)
      if (record.AchievementID == id) return &record;
    return nullptr;
  }

 private:
  struct Kept {
    std::string text, listID;
    std::vector<T> records;
  };
  std::optional<Kept> kept_;
};
