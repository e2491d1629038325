/*
 * Keeps typed values in one in-memory table and moves them between that table and one file per
 * key. Getters go through Lookup and setters through Put; both subscribe on first use, check the
 * key and reach the table through Table, which has GetAll read the directory when no table is
 * present. Flush writes the table back through BinaryUtility and drops it unless a write failed.
 * The shared State also carries two key sets that outlive a dropped table: keys whose file must
 * not be written, and keys whose last save failed.
 */
#include "packages/tech/BinaryPrefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

static_assert(sizeof(int) == 4, "the store keeps ints as System.Int32");

struct BinaryPrefs::State {
  // Absent means "not loaded, read the disk on next access"; an empty map means "loaded, holds
  // nothing". Flush and DropUnsaved produce the first, DeleteAll the second.
  std::optional<std::map<std::string, BinaryValue>> dataToSave;
  // Keys whose file is on disk but was not loaded (past the load limit, or not
  // readable): they keep their file for the rest of the run, never written.
  std::set<std::string> notLoaded;
  // Keys the last flush could not put on disk; a later successful write of the same key takes it
  // out again.
  std::set<std::string> saveFailed;
  bool subscribed = false;
  Event<bool>::Token focusToken = 0;
  Event<>::Token quitToken = 0;

  State() = default;
  // A copy would hold the same tokens, and both destructors would unsubscribe them.
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { Unsubscribe(); }
  void Unsubscribe() {
    if (!subscribed) return;
    Application::focusChanged.Unsubscribe(focusToken);
    Application::quitting.Unsubscribe(quitToken);
    subscribed = false;
  }
};

BinaryPrefs::State& BinaryPrefs::S() { return EngineState::Get<State>(); }

namespace {

// The store holds a handful of small values, and the directory is outside
// input too: past these many files or bytes the rest are not loaded (and stay
// on disk untouched).
constexpr std::size_t kMaxLoadedFiles = 1024;
// 16 MiB, compared before a file is read, so the last file loaded may carry the total past it.
constexpr std::size_t kMaxLoadedBytes = 16u << 20;
// Past the load limit the names are still listed, up to this many entries, so
// that keys not loaded are known and never written over.
constexpr std::size_t kMaxListed = 1u << 20;
constexpr std::size_t kMaxNotLoaded = 1u << 16;

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// lstat looks at the name itself, so a symbolic link counts as existing even when its target is
// gone.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

template <typename T>
T GetAs(const BinaryValue* v, const T& defaultValue) {
  // Null stands for an absent or refused key and adds no log line here; only a stored value of
  // another type is reported below.
  if (!v) return defaultValue;
  if (const T* x = std::get_if<T>(v)) return *x;
  Log::Error("The type saved on this key doesn't match.");
  return defaultValue;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void BinaryPrefs::Initialize() {
  State& s = S();
  // Nearly every operation calls this, so the flag is what keeps one flush per notification.
  if (s.subscribed) return;
  s.focusToken = Application::focusChanged.Subscribe([](bool hasFocus) { OnFocusChanged(hasFocus); });
  s.quitToken = Application::quitting.Subscribe([] { OnQuit(); });
  s.subscribed = true;
}

void BinaryPrefs::DropUnsaved() {
  State& s = S();
  s.Unsubscribe();
  s.dataToSave.reset();
  s.notLoaded.clear();
  s.saveFailed.clear();
}

void BinaryPrefs::OnFocusChanged(bool hasFocus) {
  if (hasFocus) return;
  // Table() loads the store if it was dropped, so losing focus can read the directory first;
  // OnQuit avoids that by testing the optional itself.
  if (Table().empty()) return;
  Flush();
}

void BinaryPrefs::OnQuit() {
  // Without a table nothing was set since the last flush.
  if (!S().dataToSave || S().dataToSave->empty()) return;
  Flush();
}

void BinaryPrefs::ForceSave() {
  Initialize();
  // Makes sure a table is present, since Flush returns at once without one.
  Table();
  Flush();
}

void BinaryPrefs::Flush() {
  if (!S().dataToSave) return;
  bool allWritten = true;
  for (const auto& [key, value] : *S().dataToSave) {
    if (S().notLoaded.count(key)) {
      // Marked as failed without clearing allWritten: a retry would be refused again, so such a
      // key does not keep the table from being dropped.
      S().saveFailed.insert(key);
      continue;  // its file was not loaded: the value stays in memory only
    }
    if (BinaryUtility::BinaryProcessSet(key, value)) {
      S().saveFailed.erase(key);
    } else {
      S().saveFailed.insert(key);
      allWritten = false;
    }
  }
  // One directory sync covers all the renames of the loop above, instead of one per key.
  if (!S().dataToSave->empty()) BinaryUtility::SyncDirectory();
  if (allWritten) {
    S().dataToSave.reset();
  } else {
    Log::Error("BinaryPrefs: some values could not be saved; they stay in memory and the next save tries again");
  }
}

// ---------------------------------------------------------------- the table

std::map<std::string, BinaryValue>& BinaryPrefs::Table() {
  if (!S().dataToSave) GetAll();
  return *S().dataToSave;
}

// Builds the table in a local map and installs it at the end. Files that cannot be used are logged
// and passed over, so one bad file does not cost the others.
void BinaryPrefs::GetAll() {
  std::map<std::string, BinaryValue> table;
  const std::string& dir = Application::persistentDataPath();
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  if (ec) Log::Error("BinaryPrefs: cannot list " + dir + ": " + ec.message() + "; starting with no saved values");
  std::size_t files = 0, bytes = 0, listed = 0;
  bool overLimit = false;
  // Every directory entry counts towards the listing cap, value file or not. An error while
  // advancing ends the loop and keeps what was read up to then.
  for (; !ec && it != end && listed < kMaxListed; it.increment(ec), ++listed) {
    const std::string name = it->path().filename().string();
    // The size test drops a file named by the bare extension, which would give an empty key.
    if (name.size() <= BinaryUtility::kExtension.size() || !EndsWith(name, BinaryUtility::kExtension)) continue;
    const std::string path = dir + "/" + name;
    const std::string key = BinaryUtility::GetKeyFromPath(path);
    if (!BinaryUtility::IsValidKey(key)) {
      Log::Warning("BinaryPrefs: ignoring " + path + ": " + BinaryUtility::QuoteKey(key) + " is not a valid key");
      continue;
    }
    // The table is reloaded after each completed flush; a key ruled out earlier stays out, even if
    // its file could be read by now.
    if (S().notLoaded.count(key)) continue;
    // The count goes up before the test, so the 1024th file is still loaded and the 1025th is the
    // first to be left out.
    if (++files > kMaxLoadedFiles || bytes >= kMaxLoadedBytes) {
      if (!overLimit)
        Log::Error("BinaryPrefs: the value files in " + dir + " exceed " + std::to_string(kMaxLoadedFiles) +
                   " files or " + std::to_string(kMaxLoadedBytes) +
                   " bytes; the rest are not loaded and are not written this run");
      overLimit = true;
      // Only names from here on: the directory is bounded by the listing cap.
      if (S().notLoaded.size() < kMaxNotLoaded) S().notLoaded.insert(key);
      continue;
    }
    std::size_t size = 0;
    bool unreadable = false;
    // A file that was read but did not decode is not added to notLoaded: its key is simply absent,
    // and a later set of that key replaces the file.
    if (std::optional<BinaryValue> value = BinaryUtility::ReadValueFile(path, &size, &unreadable))
      table[key] = std::move(*value);
    else if (unreadable && S().notLoaded.size() < kMaxNotLoaded)
      S().notLoaded.insert(key);  // a link, a FIFO, a folder, no permission: never written over
    // Bytes of files that failed to decode count too, since reading them cost the same.
    bytes += size;
  }
  S().dataToSave = std::move(table);
}

void BinaryPrefs::Put(const std::string& key, BinaryValue value, const char* operation) {
  Initialize();
  if (!BinaryUtility::CheckKey(key, operation)) return;
  // Changes memory only; of several sets between two flushes, just the last value reaches the
  // file.
  Table()[key] = std::move(value);
}

const BinaryValue* BinaryPrefs::Lookup(const std::string& key, const char* operation) {
  Initialize();
  if (!BinaryUtility::CheckKey(key, operation)) return nullptr;
  auto& table = Table();
  auto it = table.find(key);
  // The pointer leads into the table and is good only until the key is erased or the table
  // dropped, so the getters copy the value out at once.
  return it == table.end() ? nullptr : &it->second;
}

bool BinaryPrefs::LastSaveFailed(const std::string& key) { return S().saveFailed.count(key) > 0; }

void BinaryPrefs::TypeMismatch() { Log::Error("The type saved on this key doesn't match."); }
void BinaryPrefs::NotSerializable() { Log::Error("You're class must be serializable to be saved"); }

// ---------------------------------------------------------------- operations

void BinaryPrefs::SetInt(const std::string& key, int value) { Put(key, BinaryValue(std::int32_t{value}), "SetInt"); }
void BinaryPrefs::SetString(const std::string& key, const std::string& value) {
  Put(key, BinaryValue(value), "SetString");
}
void BinaryPrefs::SetBool(const std::string& key, bool value) { Put(key, BinaryValue(value), "SetBool"); }
void BinaryPrefs::SetFloat(const std::string& key, float value) { Put(key, BinaryValue(value), "SetFloat"); }
void BinaryPrefs::SetDouble(const std::string& key, double value) { Put(key, BinaryValue(value), "SetDouble"); }

int BinaryPrefs::GetInt(const std::string& key, int defaultValue) {
  return GetAs<std::int32_t>(Lookup(key, "GetInt"), defaultValue);
}
std::string BinaryPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetAs<std::string>(Lookup(key, "GetString"), defaultValue);
}
bool BinaryPrefs::GetBool(const std::string& key, bool defaultValue) {
  return GetAs<bool>(Lookup(key, "GetBool"), defaultValue);
}
float BinaryPrefs::GetFloat(const std::string& key, float defaultValue) {
  return GetAs<float>(Lookup(key, "GetFloat"), defaultValue);
}
double BinaryPrefs::GetDouble(const std::string& key, double defaultValue) {
  return GetAs<double>(Lookup(key, "GetDouble"), defaultValue);
}

bool BinaryPrefs::HasKey(const std::string& key, bool hardCheck) {
  Initialize();
  if (!BinaryUtility::CheckKey(key, "HasKey")) return false;
  // Asks the disk, not the table: a value set but not yet flushed gives false, while a file that
  // was not loaded gives true.
  if (hardCheck) return Exists(BinaryUtility::GetFilePathFromKey(key));
  return Table().count(key) > 0;
}

void BinaryPrefs::DeleteKey(const std::string& key) {
  Initialize();
  if (!BinaryUtility::CheckKey(key, "DeleteKey")) return;
  if (S().notLoaded.count(key)) {
    Log::Error("BinaryPrefs.DeleteKey: " + BinaryUtility::QuoteKey(key) + " was not loaded; its file is left as it is");
    // The value in memory still goes, so the key reads as absent although its file remains.
    if (S().dataToSave) S().dataToSave->erase(key);
    return;
  }
  const std::string path = BinaryUtility::GetFilePathFromKey(key);
  // A missing file is no error: the key may have been set and never flushed.
  if (Exists(path) && ::unlink(path.c_str()) != 0)
    Log::Error("BinaryPrefs: cannot delete " + path + ": " + std::strerror(errno));
  Files::RemoveStaleTemporaries(path);  // leftovers of an interrupted save, if any
  // Without this the next flush would write the deleted key back. A table that is not loaded needs
  // no change, as the next load will not find the file.
  if (S().dataToSave) S().dataToSave->erase(key);
}

void BinaryPrefs::DeleteAll() {
  Initialize();
  const std::string& dir = Application::persistentDataPath();
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  if (ec) Log::Error("BinaryPrefs: cannot list " + dir + ": " + ec.message());
  // Paths are collected first and removed afterwards, so the directory does not change while it is
  // being iterated.
  std::vector<std::string> doomed;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The second test also catches temporaries, whose names carry ".tmp" after the extension.
    if (EndsWith(name, BinaryUtility::kExtension) ||
        name.find(std::string(BinaryUtility::kExtension) + ".tmp") != std::string::npos)
      doomed.push_back(dir + "/" + name);
  }
  for (const auto& path : doomed) {
    struct stat st {};
    // lstat and unlink act on a link itself and leave its target alone; folders are skipped
    // because unlink is not meant for them.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(path.c_str()) != 0) Log::Error("BinaryPrefs: cannot delete " + path + ": " + std::strerror(errno));
  }
  // An empty table rather than an absent one, so the next access does not read the directory
  // again.
  S().dataToSave.emplace();
  // Keys that were barred from writing can be stored again from here on.
  S().notLoaded.clear();
  S().saveFailed.clear();
  Log::Info("Binary Prefs deleted");
}
