/*
 * Handles the disk side of the achievements store: the authored list's text and the save file that
 * goes with it. ParseListAsset() or AdoptListID() must run before any save is touched, since they
 * set listID, from which the save path is built. ReadSave() should come before WriteSave(),
 * because the read is what finds a save that must not be overwritten. It notes this in
 * saveBlocked_, which makes later writes fail until a list is taken on again.
 */
#include "platform/services/AchievementStore.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"

std::string AchievementStoreBase::SaveFolder() {
  return (std::filesystem::path(Application::persistentDataPath()) / "Achievements").string();
}

std::string AchievementStoreBase::SaveFilePath() const {
  // A listID of "daily" gives "daily.achievements" in the save folder. One with a slash is not a
  // plain name and gives "", so the ID cannot lead to another folder.
  const std::string name = listID.empty() ? "Achievements" : listID;
  if (!Files::IsPlainFileName(name + kExtension)) return "";
  return (std::filesystem::path(SaveFolder()) / (name + kExtension)).string();
}

std::optional<std::string> AchievementStoreBase::ReadListText(const std::string& path) {
  return Resources::LoadText(path, ".json");
}

void AchievementStoreBase::AdoptListID(const std::string& id) {
  listID = id;
  // A new list starts unblocked; the next ReadSave() decides afresh whether its save may be
  // written.
  saveBlocked_ = false;
}

std::vector<nlohmann::json> AchievementStoreBase::ParseListAsset(const std::string& path,
                                                                 const std::optional<std::string>& text) {
  // Cleared first, so a list that cannot be read does not keep the previous list's ID.
  listID.clear();
  auto asset = text ? Resources::ParseJson(path, *text) : std::nullopt;
  if (!asset) {
    Log::Warning("Achievements: no list asset \"" + path + "\"; there are no achievements");
    return {};
  }
  if (!asset->is_object()) {
    Log::Error("Achievements: the list asset \"" + path + "\" is not an object; there are no achievements");
    return {};
  }
  saveBlocked_ = false;
  if (auto id = asset->find("listID"); id != asset->end() && id->is_string()) listID = id->get<std::string>();
  // Reported once here, because ReadSave() and WriteSave() return silently on an empty path. The
  // records are still loaded and usable.
  if (SaveFilePath().empty())
    Log::Error("Achievements: the list asset \"" + path + "\" has the listID \"" + listID.substr(0, 120) +
               "\", not a plain file name (letters, digits, '_', '-', '.'); the states are neither read nor saved");
  auto list = asset->find("achievements");
  if (list == asset->end() || !list->is_array()) {
    Log::Error("Achievements: the list asset \"" + path +
               "\" has no \"achievements\" array; there are no achievements");
    return {};
  }
  return std::vector<nlohmann::json>(list->begin(), list->end());
}

bool AchievementStoreBase::WriteSave(const nlohmann::ordered_json& states) const {
  const std::string path = SaveFilePath();
  if (path.empty() || saveBlocked_) return false;  // logged when found
  std::string why;
  if (!Files::EnsureFolder(SaveFolder(), why)) {
    Log::Error("Achievements: cannot use the save folder " + SaveFolder() + ": " + why);
    return false;
  }
  nlohmann::ordered_json save;
  save["listID"] = listID;
  save["achievements"] = states;
  // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
  // would throw and the save would be lost.
  const std::string text = save.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (!Files::WriteAtomic(path, text)) {
    Log::Error("Achievements: the states could not be saved to " + path);
    return false;
  }
  return true;
}

std::optional<std::vector<nlohmann::json>> AchievementStoreBase::ReadSave() const {
  const std::string path = SaveFilePath();
  if (path.empty()) return std::nullopt;
  struct stat st {};
  // lstat() does not follow links, so even a link to a real folder counts as not a folder. A
  // missing folder makes the call fail and passes on, ending as no save.
  if (::lstat(SaveFolder().c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    saveBlocked_ = true;
    Log::Error("Achievements: the save folder " + SaveFolder() +
               " is not a folder; it is left as it is, the authored states are used and not saved this run");
    return std::nullopt;
  }
  // Done after the folder check, so nothing is removed through a link standing in the folder's
  // place.
  Files::RemoveStaleTemporaries(path);
  Files::ReadResult read = Files::Read(path);
  if (read.blocked()) {
    saveBlocked_ = true;
    Log::Error("Achievements: cannot read the save " + path + " (" + read.why +
               "); it is left as it is, the authored states are used and not saved this run");
    return std::nullopt;
  }
  // Neither blocked nor readable means there is no save to use; saving stays allowed.
  if (!read.ok()) return std::nullopt;
  // With exceptions off, bad JSON comes back as a discarded value, which the chain below must test
  // first.
  auto save = nlohmann::json::parse(read.contents, nullptr, /*allow_exceptions=*/false);
  std::string why;
  if (save.is_discarded())
    why = "it is not JSON";
  else if (!save.is_object())
    why = "it is not an object";
  else if (auto list = save.find("achievements"); list == save.end() || !list->is_array())
    why = "it has no \"achievements\" array";
  if (!why.empty()) {
    // Unlike a blocked read, corrupt content does not set saveBlocked_, so the next WriteSave()
    // can create a fresh save.
    const std::string aside = Files::SetAside(path);
    Log::Error("Achievements: the save " + path + " is corrupt (" + why + "); " +
               (aside.empty() ? std::string("it could not be set aside") : "it is set aside as " + aside) +
               " and the authored states are used");
    return std::nullopt;
  }
  const auto& list = save["achievements"];
  return std::vector<nlohmann::json>(list.begin(), list.end());
}
